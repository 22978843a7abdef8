/*
 * Builds a throwaway desktop from three child processes and reads its screen through Xlib. The
 * constructor lays out a temporary home, then starts Xvfb, the session bus and openbox in that
 * order, since each needs what came before: the server yields display_ and group_, the bus yields
 * busAddress_, and start() passes them on to later programs. The first step that fails sets
 * failure_, and stopAll() undoes the rest. Every child goes through JoinGroup, so one signal to
 * the group also reaches grandchildren that no QProcess here tracks.
 */
#include "DesktopSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Runs in the child between fork and exec: joins the session's group (or
// founds it) and dies with the test process, however that ends.
void JoinGroup(QProcess &process, long *group)
{
    // The modifier runs at the fork, so *group is read then, not now: 0 makes the child found a
    // group whose id is its own pid, while a value such as 4200 makes it join group 4200. The
    // pointer must stay valid until the process has started.
    process.setChildProcessModifier([group] {
        setpgid(0, static_cast<pid_t>(*group));
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
}

// Asks done() before looking at the clock, so it runs at least once even with a timeout of 0; a
// slow done() is not cut short.
bool WaitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Xlib ignores the returned value. What counts is that the handler returns at all, so that the
// failed request shows as a zero or non-Success result where it was made.
int IgnoreXError(Display *, XErrorEvent *)
{
    return 0;
}

// Reads only the first atom of the property; the name stays empty when the property is absent or
// the window has gone. "_NET_WM_WINDOW_TYPE_TOOLTIP" comes back as "TOOLTIP".
QString WindowType(Display *x, Window window)
{
    const Atom property = XInternAtom(x, "_NET_WM_WINDOW_TYPE", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    QString name;
    // For format 32 Xlib hands back an array of longs, so the cast to Atom, an unsigned long,
    // reads one whole item.
    if (XGetWindowProperty(x, window, property, 0, 1, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        count == 1 && format == 32) {
        if (char *atom = XGetAtomName(x, *reinterpret_cast<Atom *>(data))) {
            name = QString::fromLatin1(atom).remove(QStringLiteral("_NET_WM_WINDOW_TYPE_"));
            XFree(atom);
        }
    }
    if (data != nullptr)
        XFree(data);
    return name;
}

} // namespace

DesktopSession::DesktopSession(QSize screen)
{
    if (!home_.isValid()) {
        failure_ = QStringLiteral("no temporary folder");
        return;
    }
    for (const char *folder : {"run", "config", "cache", "state", "data"})
        QDir(home_.path()).mkpath(QString::fromLatin1(folder));
    // Programs expect XDG_RUNTIME_DIR to be open to its owner alone (mode 0700).
    QFile::setPermissions(home_.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The chain stops at the first failure, whose message is then in failure_; a session that is
    // not ready keeps no processes.
    if (!startServer(screen) || !startBus() || !startWindowManager())
        stopAll();
}

DesktopSession::~DesktopSession()
{
    stopAll();
}

QProcessEnvironment DesktopSession::environment() const
{
    // Starts from the caller's environment, so that PATH and the like survive, then takes out
    // variables that tie a program to the user's own session and language.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE", "LANG",
                             "LANGUAGE", "LC_MESSAGES", "LC_NUMERIC", "LC_CTYPE", "XAUTHORITY",
                             "SESSION_MANAGER", "AT_SPI_BUS_ADDRESS"})
        env.remove(QString::fromLatin1(name));
    // LC_ALL outranks LANG and every other LC_ variable.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("DISPLAY"), display_);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Qt speaks to the accessibility bus whether or not a reader is running.
    env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    env.insert(QStringLiteral("HOME"), home_.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home_.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home_.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home_.filePath(QStringLiteral("state")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
    if (!busAddress_.isEmpty())
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress_);
    return env;
}

// Returns without waiting: the caller keeps process alive and finds out from it whether the
// program started.
void DesktopSession::start(QProcess &process, const QString &program, const QStringList &arguments,
                           const QString &folder) const
{
    process.setProcessEnvironment(environment());
    process.setWorkingDirectory(folder);
    JoinGroup(process, &group_);
    process.start(program, arguments);
}

QByteArray DesktopSession::run(const QString &program, const QStringList &arguments,
                               int timeoutMs) const
{
    QProcess process;
    start(process, program, arguments, home_.path());
    // Also false when the program could not be started. Both cases give an empty result, as does a
    // success that prints nothing, so callers cannot tell these apart.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

bool DesktopSession::startServer(QSize screen)
{
    // -displayfd: the server takes the first free display and tells which,
    // so parallel runs never meet.
    auto server = std::make_unique<QProcess>();
    // Not environment(): there is no display to name yet.
    server->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    server->setStandardErrorFile(home_.filePath(QStringLiteral("xvfb.log")));
    JoinGroup(*server, &group_);
    server->start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"),
                   QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                   QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!server->waitForStarted(5000)) {
        failure_ = QStringLiteral("Xvfb does not start");
        return false;
    }
    // The server was forked with group_ at 0, so its pid is also the group's id. This must be set
    // before the bus starts, or the bus would found a second group that stopAll() does not know.
    group_ = server->processId();
    // Moving the unique_ptr leaves the QProcess where it is, so this pointer stays good, and
    // stopAll() can end the server even if no display number comes.
    QProcess *started = server.get();
    processes_.push_back(std::move(server));
    QByteArray number;
    const bool told = WaitUntil(
        [&] {
            // Output may arrive in pieces, so it is gathered up to the newline. A server that
            // exits ends the wait early, and the missing newline below then counts as the failure.
            started->waitForReadyRead(20);
            number += started->readAllStandardOutput();
            return number.contains('\n') || started->state() != QProcess::Running;
        },
        10000);
    if (!told || !number.contains('\n')) {
        failure_ = QStringLiteral("Xvfb names no display");
        return false;
    }
    // A line reading 99 becomes ":99".
    display_ = u':' + QString::fromLatin1(number.trimmed());
    return true;
}

bool DesktopSession::startBus()
{
    auto bus = std::make_unique<QProcess>();
    // The services the bus starts (the accessibility bus) see this desktop.
    start(*bus, QStringLiteral("dbus-daemon"),
          {QStringLiteral("--session"), QStringLiteral("--nofork"),
           QStringLiteral("--print-address=1")},
          home_.path());
    QByteArray address;
    const bool told = WaitUntil(
        [&] {
            bus->waitForReadyRead(20);
            address += bus->readAllStandardOutput();
            // Nothing waited for the bus to start, so its state may still be Starting; only
            // NotRunning means that it failed or ended.
            return address.contains('\n') || bus->state() == QProcess::NotRunning;
        },
        10000);
    // Kept even when no address came, so that stopAll() ends it.
    processes_.push_back(std::move(bus));
    if (!told || !address.contains('\n')) {
        failure_ = QStringLiteral("dbus-daemon gives no address");
        return false;
    }
    busAddress_ = QString::fromLatin1(address.trimmed());
    return true;
}

bool DesktopSession::startWindowManager()
{
    auto manager = std::make_unique<QProcess>();
    manager->setStandardOutputFile(QProcess::nullDevice());
    manager->setStandardErrorFile(home_.filePath(QStringLiteral("openbox.log")));
    start(*manager, QStringLiteral("openbox"), {}, home_.path());
    processes_.push_back(std::move(manager));
    // Ready once it has claimed the screen as an EWMH window manager.
    Display *x = XOpenDisplay(display_.toLatin1().constData());
    if (x == nullptr) {
        failure_ = QStringLiteral("cannot open ") + display_;
        return false;
    }
    const Atom check = XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False);
    // Until a window manager sets this property on the root window, the query succeeds with a
    // count of 0, and the wait goes on.
    const bool managed = WaitUntil(
        [&] {
            Atom type = None;
            int format = 0;
            unsigned long count = 0;
            unsigned long after = 0;
            unsigned char *data = nullptr;
            const bool found =
                XGetWindowProperty(x, DefaultRootWindow(x), check, 0, 1, False, XA_WINDOW, &type,
                                   &format, &count, &after, &data) == Success &&
                count == 1;
            if (data != nullptr)
                XFree(data);
            return found;
        },
        10000);
    XCloseDisplay(x);
    if (!managed)
        failure_ = QStringLiteral("openbox does not take the screen");
    return managed;
}

// Runs after a failed start and again from the destructor; the second pass finds processes_ empty
// and group_ at 0, and does nothing.
void DesktopSession::stopAll()
{
    // The window manager and the bus first, the server last; then whatever
    // the bus started in the group (the accessibility bus and registry).
    for (auto it = processes_.rbegin(); it != processes_.rend(); ++it) {
        QProcess &process = **it;
        if (process.state() == QProcess::NotRunning)
            continue;
        process.terminate();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(1000);
        }
    }
    processes_.clear();
    // A negative pid signals the whole group. With group_ at 0 the call would reach the test's own
    // group instead, hence the guard.
    if (group_ > 0) {
        kill(static_cast<pid_t>(-group_), SIGTERM);
        QThread::msleep(50);
        kill(static_cast<pid_t>(-group_), SIGKILL);
        group_ = 0;
    }
}

// Looks only at the root window's direct children, so each box is already in screen coordinates.
// The list is empty when the display cannot be opened.
std::vector<DesktopSession::ScreenWindow> DesktopSession::mappedWindows() const
{
    std::vector<ScreenWindow> windows;
    Display *x = XOpenDisplay(display_.toLatin1().constData());
    if (x == nullptr)
        return windows;
    // A window may go between the listing and the look at it; Xlib's own
    // handler would end the test process for that.
    const XErrorHandler before = XSetErrorHandler(IgnoreXError);
    const QRect screen(0, 0, DisplayWidth(x, DefaultScreen(x)), DisplayHeight(x, DefaultScreen(x)));
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count; ++i) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(x, children[i], &attributes) == 0 ||
                attributes.map_state != IsViewable)
                continue;
            const QRect box(attributes.x, attributes.y, attributes.width, attributes.height);
            // The window manager keeps a window of its own off the screen.
            if (!screen.intersects(box) || box.width() <= 1 || box.height() <= 1)
                continue;
            windows.push_back(
                {children[i], attributes.override_redirect != 0, box, WindowType(x, children[i])});
        }
        XFree(children);
    }
    // Brings in the errors of earlier requests while IgnoreXError is still in place. The handler
    // belongs to the whole process, so the former one has to come back afterwards.
    XSync(x, False);
    XSetErrorHandler(before);
    XCloseDisplay(x);
    return windows;
}
