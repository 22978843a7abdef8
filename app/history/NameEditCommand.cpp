#include "app/history/NameEditCommand.h"

#include "textio/Cp932.h"

#include <QLineEdit>

#include <utility>

NameEditCommand::NameEditCommand(QLineEdit &box, QByteArray &name, QByteArray before,
                                 QByteArray after)
    : box_(box), name_(name), before_(std::move(before)), after_(std::move(after))
{
}

void NameEditCommand::show(const QByteArray &text)
{
    name_ = text;
    box_.setText(FromCp932(text));
}

void NameEditCommand::undo()
{
    done_ = false;
    show(before_);
}

void NameEditCommand::redo()
{
    // Pushed after the typing, which already did it.
    if (!std::exchange(done_, false))
        show(after_);
}
