#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A desktop of the tests' own, as a user's session has one: an X server
// (Xvfb, on the first free display), a D-Bus session bus with the
// accessibility bus behind it, and a window manager (openbox). Everything it
// starts runs in one process group of its own, dies with the test process,
// and is ended by the destructor; nothing of the user's session (display,
// buses, home, settings) is seen or touched.
//   DesktopSession session;          → session.ready(), or session.failure()
//   DesktopSession wide({1920, 1080}) → the same on a screen of that size
//   session.start(process, program)  → runs program on this desktop
class DesktopSession
{
public:
    // screen: the X server's screen in pixels.
    explicit DesktopSession(QSize screen = {1280, 800});
    ~DesktopSession();
    DesktopSession(const DesktopSession &) = delete;
    DesktopSession &operator=(const DesktopSession &) = delete;

    bool ready() const { return failure_.isEmpty(); }
    // What failed as the desktop started, empty when it is ready.
    const QString &failure() const { return failure_; }

    // The environment of a program on this desktop: its display and buses,
    // a home and settings of the session's own, the C.UTF-8 locale.
    QProcessEnvironment environment() const;
    // Starts program in the session's process group, in folder.
    void start(QProcess &process, const QString &program, const QStringList &arguments,
               const QString &folder) const;
    // Runs a helper (xdotool, the accessibility reader) to its end; its
    // standard output, or nothing when it fails.
    QByteArray run(const QString &program, const QStringList &arguments,
                   int timeoutMs = 10000) const;

    // A window mapped on the screen, as the X server has it: a top-level
    // window of the window manager's (a frame) or one that bypasses it (a
    // popup: a menu, a completion list, a tooltip).
    struct ScreenWindow
    {
        unsigned long id = 0;
        bool popup = false;
        QRect box;
        // What the program says it is (_NET_WM_WINDOW_TYPE without its
        // prefix: "TOOLTIP", "POPUP_MENU", "COMBO", "NORMAL"), empty if nothing.
        QString type;
    };
    // The windows mapped now that lie on the screen, bottom to top.
    std::vector<ScreenWindow> mappedWindows() const;

private:
    bool startServer(QSize screen);
    bool startBus();
    bool startWindowManager();
    void stopAll();

    QTemporaryDir home_;
    QString display_;
    QString busAddress_;
    mutable long group_ = 0;
    std::vector<std::unique_ptr<QProcess>> processes_;
    QString failure_;
};
