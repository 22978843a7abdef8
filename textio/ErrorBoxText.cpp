#include "textio/ErrorBoxText.h"

#include "textio/SystemErrors.h"

#include <new>

QByteArray ErrorBoxText(QByteArrayView cp932Message)
{
    QByteArray text = cp932Message.toByteArray();
    // Every byte of a double-byte character sorts after ".", so the last byte
    // decides as the last character would.
    if (!text.isEmpty() && static_cast<unsigned char>(text.back()) > '.')
        text.append('.');
    return text;
}

QByteArray ErrorBoxText(const std::exception &failure)
{
    if (const auto *own = dynamic_cast<const ESystemError *>(&failure))
        return ErrorBoxText(own->message());
    if (dynamic_cast<const std::bad_alloc *>(&failure))
        return ErrorBoxText(EOutOfMemory().message());
    return ErrorBoxText(QByteArrayView(failure.what()));
}
