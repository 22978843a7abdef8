#include "textio/ErrorBoxText.h"

#include "textio/SystemErrors.h"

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
    return ErrorBoxText(QByteArrayView(failure.what()));
}
