/*
 * Draws an answer for each file dialog of a random run, then holds the window to what that answer
 * implies. Choose or Given fixes the path together with the data and, where there is a file to
 * read, its bytes before the action; Check compares that Choice with the data, the error and
 * message flags and the disk afterwards. Successful outcomes update saved_, reports_ and
 * dataFile_, which later draws pick from, so a wrong entry there shows up as a false failure some
 * actions later. A Choice therefore has to reach Check, or Forget when several dialogs shared one
 * action, before the next draw.
 */
#include "RunFiles.h"

#include "datafile/DataFile.h"
#include "tests/common/FileBytes.h"
#include "textio/Cp932.h"
#include "textio/ErrorBoxText.h"
#include "textio/LineFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <iterator>
#include <unistd.h>

namespace {

// The data a data file holds, as the core loads it, or the error it fails with.
WindowSnapshot loadedByTheCore(const QString &path, QString *error)
{
    // The load starts from a newly made SampleData, so nothing the window holds can slip into the
    // result. The error text is written only on failure; callers pass an empty one and take it as
    // success when it is still empty.
    try {
        LineFile file;
        AssignLineFile(file, path);
        return WindowSnapshot::SavedPart(LoadDataFile(file, SampleData()));
    } catch (const std::exception &failure) {
        *error = FromCp932(ErrorBoxText(failure));
        return {};
    }
}

QString nameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

// Both references must outlive this object. The generator is the caller's, so one draw more or
// fewer here shifts the later draws made from it.
RunFiles::RunFiles(QRandomGenerator &random, RandomTexts &texts, const QString &folder)
    : random_(random), texts_(texts), folder_(folder)
{
}

QString RunFiles::pathInFolder(const char *name) const
{
    return QDir(folder_).filePath(QLatin1String(name));
}

QString RunFiles::FreshPath(const char *stem)
{
    // One counter serves all stems, so a name is not handed out twice in a run: if the third call
    // asks for "data" it gets data-3.dat, and a fourth for "report" gets report-4.txt.
    return QDir(folder_).filePath(QStringLiteral("%1-%2.%3")
                                      .arg(QLatin1String(stem))
                                      .arg(++files_)
                                      .arg(QLatin1String(qstrcmp(stem, "report") ? "dat" : "txt")));
}

void RunFiles::writeOrNote(const QString &path, const QByteArray &bytes)
{
    // The write is tried even when a problem is already noted; the first problem is the one kept.
    // The path stays in use after a failure, so the caller has to look at Problem.
    if (!WriteFileBytes(path, bytes) && problem_.isEmpty())
        problem_ = QStringLiteral("cannot write ") + path;
}

QString RunFiles::craftedFile()
{
    // With no crafted file yet, the percent draw is skipped as well. Reuse can also bring back
    // files that Forget moved into this list.
    if (!crafted_.isEmpty() && percent(40))
        return PickOne(random_, crafted_);
    const QString path = FreshPath("crafted");
    writeOrNote(path, texts_.DataFile());
    crafted_ << path;
    return path;
}

RunFiles::Choice RunFiles::chooseOpen()
{
    const auto kind = Platform::FileDialogKind::Open;
    // A single draw picks the band, and a band whose list is empty falls through to the next test
    // that holds. With nothing saved yet, 20 fails the first test and gives a crafted file; 87
    // without reports gives the empty file.
    const int drawn = below(100);
    if (drawn < 35 && !savedOrder_.isEmpty())
        return {kind, Answer::Saved, PickOne(random_, savedOrder_), {}, {}};
    if (drawn < 65)
        return {kind, Answer::Crafted, craftedFile(), {}, {}};
    if (drawn < 75)
        return {kind, Answer::Cancel, QString(), {}, {}};
    if (drawn < 80)
        return {kind, Answer::Missing, pathInFolder("missing.dat"), {}, {}};
    if (drawn < 84)
        return {kind, Answer::Folder, folder_, {}, {}};
    if (drawn < 90 && !reports_.isEmpty())
        return {kind, Answer::Report, PickOne(random_, reports_), {}, {}};
    if (drawn < 95) {
        const QString path = pathInFolder("empty.dat");
        writeOrNote(path, QByteArray());
        return {kind, Answer::Empty, path, {}, {}};
    }
    return {kind, Answer::Crafted, craftedFile(), {}, {}};
}

RunFiles::Choice RunFiles::chooseSave()
{
    const auto kind = Platform::FileDialogKind::Save;
    // The same falling through applies: 88 with no crafted file but a report on hand passes on to
    // the report band, and with neither it ends as a fresh file.
    const int drawn = below(100);
    if (drawn < 30 && !savedOrder_.isEmpty())
        return {kind, Answer::Saved, PickOne(random_, savedOrder_), {}, {}};
    if (drawn < 65)
        return {kind, Answer::Fresh, FreshPath("data"), {}, {}};
    if (drawn < 77)
        return {kind, Answer::Cancel, QString(), {}, {}};
    if (drawn < 82)
        return {kind, Answer::Missing, pathInFolder("no-folder/a.dat"), {}, {}};
    if (drawn < 86)
        return {kind, Answer::Folder, folder_, {}, {}};
    if (drawn < 91 && !crafted_.isEmpty())
        return {kind, Answer::Crafted, PickOne(random_, crafted_), {}, {}};
    if (drawn < 95 && !reports_.isEmpty())
        return {kind, Answer::Report, PickOne(random_, reports_), {}, {}};
    return {kind, Answer::Fresh, FreshPath("data"), {}, {}};
}

RunFiles::Choice RunFiles::chooseReport()
{
    const auto kind = Platform::FileDialogKind::Report;
    const int drawn = below(100);
    if (drawn < 35)
        return {kind, Answer::Fresh, FreshPath("report"), {}, {}};
    if (drawn < 55 && !reports_.isEmpty())
        return {kind, Answer::Report, PickOne(random_, reports_), {}, {}};
    if (drawn < 70)
        return {kind, Answer::Cancel, QString(), {}, {}};
    // Without a data file there is nothing to be refused, so a draw of 72 goes on to a saved file,
    // or to the missing folder if none was saved.
    if (drawn < 80 && !dataFile_.isEmpty()) {
        // The data file itself, or another name of it.
        const int how = below(3);
        if (how == 0)
            return {kind, Answer::LinkToData, dataFile_, {}, {}};
        // Making a link fails when its name is taken, hence a fresh path for each. The link is
        // made before Choose reads the bytes, which are then the data file's own, read through the
        // other name.
        const QString link = FreshPath(how == 1 ? "hard-link" : "symbolic-link");
        const bool made = how == 1 ? ::link(QFile::encodeName(dataFile_).constData(),
                                            QFile::encodeName(link).constData()) == 0
                                   : QFile::link(dataFile_, link);
        if (!made && problem_.isEmpty())
            problem_ = QStringLiteral("cannot link ") + link;
        return {kind, Answer::LinkToData, link, {}, {}};
    }
    // The saved file picked here may be the current data file too. A refusal then reaches
    // checkReport as a shown message, where unchanged bytes are enough.
    if (drawn < 85 && !savedOrder_.isEmpty())
        return {kind, Answer::Saved, PickOne(random_, savedOrder_), {}, {}};
    if (drawn < 90)
        return {kind, Answer::Missing, pathInFolder("no-folder/r.txt"), {}, {}};
    if (drawn < 94)
        return {kind, Answer::Folder, folder_, {}, {}};
    return {kind, Answer::Fresh, FreshPath("report"), {}, {}};
}

RunFiles::Choice RunFiles::Choose(Platform::FileDialogKind kind, const SampleData &data)
{
    Choice choice = kind == Platform::FileDialogKind::Open   ? chooseOpen()
                    : kind == Platform::FileDialogKind::Save ? chooseSave()
                                                             : chooseReport();
    choice.before = WindowSnapshot::Of(data);
    // Read after the draw, since the draw may just have made the file. A cancel or a folder has no
    // file to read, so bytes stays empty for them.
    if (choice.answer != Answer::Folder && choice.answer != Answer::Cancel)
        choice.bytes = ReadFileBytes(choice.path);
    return choice;
}

RunFiles::Choice RunFiles::Given(Platform::FileDialogKind kind, const QString &path,
                                 const SampleData &data)
{
    // Nothing is drawn, so a given path leaves the generator where it was. An existing file counts
    // as Saved even if saved_ does not know it, which makes a refused load of it a failure.
    return {kind, QFileInfo::exists(path) ? Answer::Saved : Answer::Fresh, path,
            WindowSnapshot::Of(data), ReadFileBytes(path)};
}

QString RunFiles::Describe(const Choice &choice)
{
    // Indexed by the value of Answer, so the order must follow the enum; a new enumerator needs
    // its words at the same place.
    static const char *const Answers[] = {
        "cancelled",  "a file saved before", "a crafted file",
        "a new file", "a missing file",      "the folder",
        "a report",   "an empty file",       "the data file by another name"};
    // The folder's own name differs from run to run.
    return QStringLiteral("%1 %2").arg(QLatin1String(Answers[static_cast<int>(choice.answer)]),
                                       choice.answer == Answer::Folder ? QString()
                                                                       : nameOf(choice.path));
}

void RunFiles::Forget(const QList<Choice> &choices)
{
    for (const Choice &choice : choices) {
        if (choice.answer == Answer::Cancel || choice.kind == Platform::FileDialogKind::Open)
            continue;
        // The path leaves every list before it may join crafted_, so a file chosen in two dialogs
        // is listed there once. As a crafted file it may load or be refused without breaking a
        // promise.
        saved_.remove(choice.path);
        savedOrder_.removeAll(choice.path);
        reports_.removeAll(choice.path);
        crafted_.removeAll(choice.path);
        if (QFileInfo(choice.path).isFile())
            crafted_ << choice.path;
    }
    // Reports do not change which file is the data file. After an open or a save it is unknown,
    // and keeping the old path would demand a refusal that need not come.
    for (const Choice &choice : choices)
        if (choice.answer != Answer::Cancel && choice.kind != Platform::FileDialogKind::Report)
            dataFile_.clear();
}

QString RunFiles::stillSaved(const QString &path, const char *after) const
{
    // A path without a recorded save has no promise to break and gives the empty text, the same as
    // a file that still holds its data.
    const auto saved = saved_.constFind(path);
    if (saved == saved_.constEnd())
        return QString();
    QString error;
    const WindowSnapshot loaded = loadedByTheCore(path, &error);
    if (!error.isEmpty())
        return QStringLiteral("%1 no longer loads after %2: %3")
            .arg(nameOf(path), QLatin1String(after), error);
    if (loaded != *saved)
        return QStringLiteral("%1 changed after %2: %3")
            .arg(nameOf(path), QLatin1String(after), WindowSnapshot::Difference(*saved, loaded));
    return QString();
}

RunFiles::Outcome RunFiles::Check(const Choice &choice, const SampleData &data, bool errorShown,
                                  bool messageShown, const QString &lastError)
{
    // Tested before the kind, because a cancel promises the same for all three dialogs: the data
    // are as they were.
    if (choice.answer == Answer::Cancel) {
        const WindowSnapshot now = WindowSnapshot::Of(data);
        if (now != choice.before)
            return {QStringLiteral("a cancelled dialog changed the data: ") +
                        WindowSnapshot::Difference(choice.before, now),
                    {}};
        return {{}, QStringLiteral("dialogs cancelled")};
    }
    switch (choice.kind) {
    case Platform::FileDialogKind::Open:
        return checkOpened(choice, data, errorShown, lastError);
    case Platform::FileDialogKind::Save:
        return checkSaved(choice, data, errorShown, lastError);
    default:
        return checkReport(choice, data, errorShown, messageShown);
    }
}

RunFiles::Outcome RunFiles::checkOpened(const Choice &choice, const SampleData &data,
                                        bool errorShown, const QString &lastError)
{
    if (errorShown) {
        const WindowSnapshot now = WindowSnapshot::Of(data);
        if (now != choice.before)
            return {QStringLiteral("a load that failed changed the data: ") +
                        WindowSnapshot::Difference(choice.before, now),
                    {}};
        // Crafted, empty and report files may be refused; a file this run saved may not.
        if (choice.answer == Answer::Saved)
            return {QStringLiteral("loading a file saved in this run failed: ") + lastError, {}};
        return {{}, QStringLiteral("loads refused")};
    }
    if (choice.answer == Answer::Missing || choice.answer == Answer::Folder)
        return {QStringLiteral("loading a missing file or a folder showed no error"), {}};
    // Any load that went through makes its path the data file, whatever the answer was; a refused
    // load leaves the former one in place.
    dataFile_ = choice.path;
    const auto saved = saved_.constFind(choice.path);
    if (saved == saved_.constEnd())
        return {{}, QStringLiteral("other loads")};
    const WindowSnapshot shown = WindowSnapshot::SavedPart(data);
    if (shown != *saved)
        return {QStringLiteral("the loaded file shows otherwise than it was saved: ") +
                    WindowSnapshot::Difference(*saved, shown),
                {}};
    return {{}, QStringLiteral("loads compared with their save")};
}

RunFiles::Outcome RunFiles::checkSaved(const Choice &choice, const SampleData &data,
                                       bool errorShown, const QString &lastError)
{
    // Checked ahead of the error flag, since a save must leave the data alone whether it succeeds
    // or fails.
    const WindowSnapshot now = WindowSnapshot::Of(data);
    if (now != choice.before)
        return {QStringLiteral("保存 changed the data: ") +
                    WindowSnapshot::Difference(choice.before, now),
                {}};
    const bool nowhere = choice.answer == Answer::Missing || choice.answer == Answer::Folder;
    if (errorShown) {
        if (!nowhere)
            return {QStringLiteral("saving to %1 failed: %2").arg(nameOf(choice.path), lastError),
                    {}};
        // The isFile test keeps the folder out, whose bytes were not read in Choose.
        if (QFileInfo(choice.path).isFile() && ReadFileBytes(choice.path) != choice.bytes)
            return {QStringLiteral("a failed save changed the file"), {}};
        return {stillSaved(choice.path, "a failed save"), QStringLiteral("saves refused")};
    }
    if (nowhere)
        return {QStringLiteral("saving into a missing folder or as a folder showed no error"), {}};
    // Read back from the disk instead of through the window, so the data on show are not replaced
    // by the check.
    QString error;
    const WindowSnapshot loaded = loadedByTheCore(choice.path, &error);
    if (!error.isEmpty())
        return {QStringLiteral("the file just saved does not load: ") + error, {}};
    const WindowSnapshot shown = WindowSnapshot::SavedPart(data);
    if (loaded != shown)
        return {QStringLiteral("the file just saved loads otherwise than the sheets are: ") +
                    WindowSnapshot::Difference(shown, loaded),
                {}};
    // Listed once however often it is saved, so repeated saves do not make a file likelier to be
    // drawn.
    if (!saved_.contains(choice.path))
        savedOrder_ << choice.path;
    saved_[choice.path] = shown;
    // A report or crafted file that was saved over now has exact contents to answer for, so it
    // must not be drawn under its old heading.
    reports_.removeAll(choice.path);
    crafted_.removeAll(choice.path);
    dataFile_ = choice.path;
    return {{}, QStringLiteral("saves loaded back")};
}

RunFiles::Outcome RunFiles::checkReport(const Choice &choice, const SampleData &data,
                                        bool errorShown, bool messageShown)
{
    const WindowSnapshot now = WindowSnapshot::Of(data);
    if (now != choice.before)
        return {QStringLiteral("計算 changed the data: ") +
                    WindowSnapshot::Difference(choice.before, now),
                {}};
    if (choice.answer == Answer::LinkToData) {
        // This refusal has to come as a message box; an error box here counts as a failure.
        if (errorShown || !messageShown)
            return {QStringLiteral("a report on the data file was not refused with its message"),
                    {}};
        if (ReadFileBytes(choice.path) != choice.bytes)
            return {QStringLiteral("a report refused on the data file changed it"), {}};
        return {{}, QStringLiteral("reports on the data file refused")};
    }
    if (choice.answer == Answer::Missing || choice.answer == Answer::Folder) {
        if (!errorShown)
            return {QStringLiteral("a report into a missing folder or as a folder showed no error"),
                    {}};
        return {{}, QStringLiteral("reports refused")};
    }
    // The placeholder must equal what bytes holds for a missing file. A failed run that leaves a
    // new, empty file gives "" against "<missing>" and is caught.
    if (errorShown || messageShown) {
        // A run that failed (the statistics of too few values) leaves the
        // file as it was, and a new one not there.
        const QByteArray bytes =
            QFileInfo::exists(choice.path) ? ReadFileBytes(choice.path) : QByteArray("<missing>");
        if (bytes != choice.bytes)
            return {QStringLiteral("a report that failed changed its file"), {}};
        return {stillSaved(choice.path, "a report that failed"), QStringLiteral("reports failed")};
    }
    if (!reports_.contains(choice.path))
        reports_ << choice.path;
    // A data file written over by a report is a data file no more.
    saved_.remove(choice.path);
    savedOrder_.removeAll(choice.path);
    // The third member is true even for an empty report, because the file was written all the
    // same.
    if (QFileInfo(choice.path).size() == 0)
        return {QStringLiteral("the report is empty"), {}, true};
    return {{}, QStringLiteral("reports written"), true};
}
