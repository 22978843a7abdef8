#pragma once

#include "app/platform/Platform.h"
#include "RandomChoice.h"
#include "RandomTexts.h"
#include "WindowSnapshot.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

// The files of a random run of window actions and what each holds: the
// answers to the file dialogs, drawn from the run's generator, and the
// promises the window's file actions keep about them. A file saved before
// must load as it was saved, a file just saved must load as the sheets are,
// a cancel or a failed load changes nothing, a failed save or report leaves
// its file as it was, and a report on the data file, under any of its
// names, is refused.
//   Choose(Save) → {Fresh, "<folder>/data-3.dat"}; after 保存, Check → "" and
//   the file is one to load again: Choose(Open) may answer with it
class RunFiles
{
public:
    enum class Answer { Cancel, Saved, Crafted, Fresh, Missing, Folder, Report, Empty, LinkToData };
    struct Choice
    {
        Platform::FileDialogKind kind;
        Answer answer;
        QString path;
        WindowSnapshot before; // the data as the dialog showed
        QByteArray bytes;      // the file's then, or "<missing>"
    };
    // What the check of an action with one dialog found: its failure (empty
    // when none), what happened in a few words, for the run's tally, and
    // whether a report was written.
    struct Outcome
    {
        QString failure;
        QString what;
        bool reportWritten = false;
    };

    RunFiles(QRandomGenerator &random, RandomTexts &texts, const QString &folder);

    // An answer drawn for a dialog of that kind, the data as it shows; or
    // the given path. Files it needs (crafted data files, links to the data
    // file) are made here; a failure to make one is Problem.
    Choice Choose(Platform::FileDialogKind kind, const SampleData &data);
    Choice Given(Platform::FileDialogKind kind, const QString &path, const SampleData &data);
    QString FreshPath(const char *stem);
    const QString &Problem() const { return problem_; }
    // The answer in words, for the run's log: "a new file data-3.dat".
    static QString Describe(const Choice &choice);

    // The promises of an action that showed one dialog, the window now
    // holding data.
    Outcome Check(const Choice &choice, const SampleData &data, bool errorShown, bool messageShown,
                  const QString &lastError);
    // After an action with several dialogs, whose outcomes are not known
    // one by one: the files they may have written hold something, no longer
    // what the run saved, and the window's data file may be any of them.
    void Forget(const QList<Choice> &choices);
    // The program started again: no data file loaded or saved yet.
    void ForgetDataFile() { dataFile_.clear(); }

private:
    int below(int n) { return Below(random_, n); }
    bool percent(int p) { return Percent(random_, p); }
    Choice chooseOpen();
    Choice chooseSave();
    Choice chooseReport();
    QString craftedFile();
    QString pathInFolder(const char *name) const;
    void writeOrNote(const QString &path, const QByteArray &bytes);
    Outcome checkOpened(const Choice &choice, const SampleData &data, bool errorShown,
                        const QString &lastError);
    Outcome checkSaved(const Choice &choice, const SampleData &data, bool errorShown,
                       const QString &lastError);
    Outcome checkReport(const Choice &choice, const SampleData &data, bool errorShown,
                        bool messageShown);
    QString stillSaved(const QString &path, const char *after) const;

    QRandomGenerator &random_;
    RandomTexts &texts_;
    QString folder_;
    QString problem_;
    QHash<QString, WindowSnapshot> saved_; // what each holds
    QStringList savedOrder_;               // the same, in the order made
    QStringList reports_;
    QStringList crafted_;
    QString dataFile_; // last loaded or saved through the window
    int files_ = 0;
};
