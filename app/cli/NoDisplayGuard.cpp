#include "app/cli/NoDisplayGuard.h"

#include "app/cli/TerminalText.h"
#include "textio/Cp932.h"

#include <unistd.h>

namespace {

// A message handler is a plain function: it finds its guard here. Only main
// makes a guard, once.
NoDisplayGuard *activeGuard = nullptr;

} // namespace

NoDisplayGuard::NoDisplayGuard() : previous_(qInstallMessageHandler(&NoDisplayGuard::handle))
{
    activeGuard = this;
}

NoDisplayGuard::~NoDisplayGuard()
{
    qInstallMessageHandler(previous_);
    activeGuard = nullptr;
    for (const Held &message : held_) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        previous_(message.type, context, message.text);
    }
}

QByteArray NoDisplayGuard::Message(bool japanese)
{
    if (japanese)
        return "ttest: ディスプレイに接続できないため、ウィンドウを開けません（DISPLAY または "
               "WAYLAND_DISPLAY を確かめてください。ttest --report はディスプレイなしで使えます）";
    return "ttest: cannot open the window: no display could be reached (check DISPLAY or "
           "WAYLAND_DISPLAY; ttest --report works without one)";
}

void NoDisplayGuard::handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        activeGuard->held_.append({type, QByteArray(context.category), text});
        return;
    }
    // The only fatal end while the application is made is a platform that
    // cannot start; Qt would abort once this returns.
    WriteTerminalLine(STDERR_FILENO, Cp932(Message(JapaneseMessages()).constData()));
    _exit(1);
}
