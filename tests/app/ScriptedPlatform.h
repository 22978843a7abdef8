#pragma once

#include "app/platform/Platform.h"

#include <QByteArray>
#include <QCursor>
#include <QGuiApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The user's side of every dialog and box, scripted by a test. A file dialog
// that the test did not expect is recorded as a failure and answered with a
// cancel, so a test can never hang on a modal dialog.
class ScriptedPlatform : public Platform
{
public:
    struct FileDialogCall
    {
        FileDialogKind kind;
        QString title;
        QString fileName;
        QString folder; // where the dialog opened
    };

    // The answer to the next file dialog: a path, or nullopt for cancel.
    // whenAnswering runs as the dialog closes, just before the window goes on
    // (a test that changes the disk in that moment).
    void answerFileDialog(std::optional<QString> answer, std::function<void()> whenAnswering = {})
    {
        answers_.append({std::move(answer), std::move(whenAnswering)});
    }

    QList<FileDialogCall> fileDialogs;
    QList<QString> errors;      // default error boxes, as shown
    QList<QByteArray> messages; // message boxes, CP932
    QList<QString> unexpected;  // dialogs nobody scripted
    // "busy" or "ordinary": the cursor at each file dialog, message box,
    // error box, print dialog and printed line, in order.
    QList<QByteArray> cursors;
    static QByteArray cursorNow()
    {
        const QCursor *cursor = QGuiApplication::overrideCursor();
        return cursor != nullptr && cursor->shape() == Qt::WaitCursor ? "busy" : "ordinary";
    }
    bool hasPrinter = false;
    int printDialogs = 0;

    void ShowError(const QString &message) override
    {
        cursors.append(cursorNow());
        errors.append(message);
    }
    void ShowMessage(QByteArrayView cp932Text) override
    {
        cursors.append(cursorNow());
        messages.append(cp932Text.toByteArray());
    }
    // The chooser's answer: the choice given the proposal, nullopt for a
    // cancel. An unscripted chooser is unexpected and cancelled.
    using ColumnAnswer = std::function<std::optional<ColumnChoice>(const ColumnChoice &proposal)>;
    void answerColumnChooser(ColumnAnswer answer) { columnAnswers_.append(std::move(answer)); }
    // Return in the chooser: the proposal taken.
    void acceptColumnProposal()
    {
        answerColumnChooser([](const ColumnChoice &proposal) { return proposal; });
    }
    QList<ColumnChoice> columnProposals; // as each chooser opened
    std::optional<ColumnChoice> ChooseColumns(const TextTable &,
                                              const ColumnChoice &proposal) override
    {
        cursors.append(cursorNow());
        columnProposals.append(proposal);
        if (columnAnswers_.isEmpty()) {
            unexpected.append(QStringLiteral("列の選択"));
            return std::nullopt;
        }
        return columnAnswers_.takeFirst()(proposal);
    }
    bool HasDefaultPrinter() override { return hasPrinter; }
    void ExecutePrintDialog() override
    {
        cursors.append(cursorNow());
        ++printDialogs;
    }
    LinePrinter &CurrentPrinter() override { return printer; }
    // No pages: the results window's page is printed by PdfPlatform's.
    QPagedPaintDevice *CurrentPrinterPages() override { return nullptr; }
    void SetPrintJobName(const QString &name) override { printJobNames.append(name); }
    QStringList printJobNames; // as each listing named its job

    // Records the printed lines of each job.
    class RecordingPrinter : public LinePrinter
    {
    public:
        void beginJob() override { lines.clear(); }
        void printLine(QByteArrayView line) override
        {
            cursors.append(cursorNow());
            lines.append(line.toByteArray());
        }
        void endJob() override { ++jobs; }
        void abandonJob() override { ++abandonedJobs; }
        QList<QByteArray> lines;
        QList<QByteArray> cursors; // at each printed line
        int jobs = 0;
        int abandonedJobs = 0;
    } printer;

protected:
    std::optional<QString> ShowFileDialog(FileDialogKind kind, const QString &title,
                                          const QString &fileName, const QString &folder) override;

private:
    struct Answer
    {
        std::optional<QString> path;
        std::function<void()> whenAnswering;
    };
    QList<Answer> answers_;
    QList<ColumnAnswer> columnAnswers_;
};
