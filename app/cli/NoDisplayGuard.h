#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

// Qt ends the program with abort() and lines of its own, in English, when no
// platform plugin can start, as without a display. While a guard lives
// (around the construction of QApplication) such an end prints one line of
// the program's instead, in Japanese in a Japanese locale, and exits with 1.
// Qt's other messages of that time are held and, when the guard ends, passed
// on as they came.
class NoDisplayGuard
{
public:
    NoDisplayGuard();
    ~NoDisplayGuard();
    NoDisplayGuard(const NoDisplayGuard &) = delete;
    NoDisplayGuard &operator=(const NoDisplayGuard &) = delete;

    // The line, UTF-8, without its line end.
    static QByteArray Message(bool japanese);

private:
    struct Held
    {
        QtMsgType type;
        QByteArray category;
        QString text;
    };
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text);

    QtMessageHandler previous_;
    QList<Held> held_;
};
