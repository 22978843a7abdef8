/*
 * Starts a program through the session, sends it input with xdotool and observes it by having a
 * Python script dump its accessible objects as JSON. Waiting is polling: waitFor reads a new tree
 * until a condition holds, and the constructor uses it to hold back until the main window is
 * ready. The input methods do not wait for the program to react, so a caller follows them with
 * waitFor before relying on the result. The session is held by reference and must outlive this
 * object, whose destructor ends the process.
 */
#include "DesktopProgram.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <utility>

DesktopProgram::DesktopProgram(DesktopSession &session, const QString &folder,
                               const QStringList &arguments)
    : session_(session)
{
    process_.setStandardOutputFile(QProcess::nullDevice());
    session_.start(process_, Executable(), arguments, folder);
    // Up once the window manager has placed the main window and given it the
    // keyboard: its box stays put between two reads and X names it active.
    QRect placed;
    started_ = process_.waitForStarted(5000) &&
               waitFor(
                   [&](const AccessibleTree &tree) {
                       const std::optional<AccessibleNode> main = tree.find("frame", "Form1");
                       const QRect box = main ? main->box : QRect();
                       // exchange stores the new box and yields the previous one, so the first
                       // non-empty box never passes: it is compared with the empty initial value.
                       // An empty box is not stored.
                       const bool still = !box.isEmpty() && box == std::exchange(placed, box);
                       // The window title is asked for only once the box is still, which spares an
                       // xdotool run on the earlier polls.
                       return still && activeWindowTitle() == u"Form1";
                   },
                   20000);
}

DesktopProgram::~DesktopProgram()
{
    // Asks politely first, then forces: the destructor can block for about 5 seconds, 3 after
    // terminate and 2 after kill.
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(2000);
    }
}

QString DesktopProgram::Executable()
{
    const QString named = qEnvironmentVariable("TTEST_DESKTOP_BINARY");
    return named.isEmpty() ? QStringLiteral(TTEST_PROGRAM) : named;
}

QByteArray DesktopProgram::errors()
{
    // Reading empties the buffer, so a second call returns only what has arrived since the first.
    return process_.readAllStandardError();
}

AccessibleTree DesktopProgram::tree() const
{
    return AccessibleTree(
        session_.run(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TTEST_ACCESSIBLE_TREE),
                                                          QString::number(process_.processId())}));
}

bool DesktopProgram::waitFor(const std::function<bool(const AccessibleTree &)> &condition,
                             int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        last_ = tree();
        // Tested before the clock, so the condition gets at least one look even with a timeout of
        // 0, and a tree read that runs past the deadline still counts.
        if (condition(last_))
            return true;
        if (clock.elapsed() > timeoutMs || process_.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(100);
    }
}

bool DesktopProgram::waitForWindows(const QStringList &titles, int timeoutMs)
{
    return waitFor([&](const AccessibleTree &tree) { return tree.windows() == titles; }, timeoutMs);
}

bool DesktopProgram::click(const QString &role, const QString &name)
{
    // Looks in a newly read tree, not in last(), which stays as it was. True means that the click
    // was sent; whether the object is enabled is not checked.
    const std::optional<AccessibleNode> target = tree().find(role, name);
    if (!target)
        return false;
    clickAt(target->centre());
    return true;
}

void DesktopProgram::clickAt(QPoint at)
{
    // No --sync: it waits for a move, which never comes when the pointer is
    // there already. The server takes the move and the click in this order.
    session_.run(QStringLiteral("xdotool"),
                 {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                  QStringLiteral("click"), QStringLiteral("1")});
}

void DesktopProgram::key(const QString &keys)
{
    session_.run(QStringLiteral("xdotool"),
                 {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40"), keys});
}

void DesktopProgram::type(const QString &text)
{
    // A Return goes between the pieces: "a\n" splits into "a" and "", giving the key a and one
    // Return, while "a" alone gives no Return.
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].isEmpty())
            session_.run(QStringLiteral("xdotool"),
                         {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                          lines[i]});
        if (i + 1 < lines.size())
            key(QStringLiteral("Return"));
    }
}

void DesktopProgram::saveScreen(const QString &fileName) const
{
    // import picks the picture format from the ending of the file name, so the name should end in
    // .png for a PNG.
    session_.run(QStringLiteral("import"),
                 {QStringLiteral("-window"), QStringLiteral("root"), fileName});
}

QString DesktopProgram::activeWindowTitle() const
{
    return QString::fromUtf8(
               session_.run(QStringLiteral("xdotool"),
                            {QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")}))
        .trimmed();
}

int DesktopProgram::popupsShown() const
{
    // Counts over the whole session, so popups of other programs on the same screen are included.
    const std::vector<DesktopSession::ScreenWindow> windows = session_.mappedWindows();
    return static_cast<int>(std::count_if(windows.begin(), windows.end(),
                                          [](const auto &window) { return window.popup; }));
}
