#pragma once

#include "AccessibleTree.h"
#include "DesktopSession.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// The program under test, started on a DesktopSession as a user starts it
// (the build's own, or the one TTEST_DESKTOP_BINARY names), driven by real
// key and mouse events (xdotool) and read back as a screen reader reads it.
// It is ended when this object goes.
//   DesktopProgram program(session, folder);
//   program.click("push button", "読  出");    // the mouse, on the button
//   program.type("sample.dat\n");              // the keyboard
//   program.waitFor([](const AccessibleTree &t) { return t.windows() == QStringList{"Form1"}; });
class DesktopProgram
{
public:
    DesktopProgram(DesktopSession &session, const QString &folder,
                   const QStringList &arguments = {});
    ~DesktopProgram();
    DesktopProgram(const DesktopProgram &) = delete;
    DesktopProgram &operator=(const DesktopProgram &) = delete;

    // The executable under test.
    static QString Executable();

    // True once the main window is up and on the accessibility bus.
    bool started() const { return started_; }
    bool running() const { return process_.state() == QProcess::Running; }
    // What the program wrote on standard error so far.
    QByteArray errors();

    // What a screen reader sees now.
    AccessibleTree tree() const;
    // Waits until condition holds of the tree (read every 100 ms or so); false
    // after timeoutMs, the last tree read left in last().
    bool waitFor(const std::function<bool(const AccessibleTree &)> &condition,
                 int timeoutMs = 10000);
    const AccessibleTree &last() const { return last_; }
    // Waits until exactly these top-level windows show, in this order.
    bool waitForWindows(const QStringList &titles, int timeoutMs = 10000);

    // The mouse moves to the middle of the showing object and clicks; false
    // when there is none such.
    bool click(const QString &role, const QString &name);
    // The same at a point of the screen.
    void clickAt(QPoint at);
    // Keys as xdotool names them ("ctrl+o", "Return", "shift+F10").
    void key(const QString &keys);
    // Types text as keys; "\n" is Return.
    void type(const QString &text);

    // The whole screen as a picture (PNG), to see what went wrong.
    void saveScreen(const QString &fileName) const;
    // The title of the window that has the keyboard, as the window manager has it.
    QString activeWindowTitle() const;
    // Popups (menus, completion lists, tooltips) mapped on the screen now.
    int popupsShown() const;

private:
    DesktopSession &session_;
    QProcess process_;
    bool started_ = false;
    AccessibleTree last_;
};
