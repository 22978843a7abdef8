#include "app/history/NameEditCommand.h"

#include <QLineEdit>

#include <utility>

NameEditCommand::NameEditCommand(QLineEdit &box, SampleDocument &document,
                                 SampleDocument::Side side, QByteArray before, QByteArray after)
    : HistoryStep(QStringLiteral("ラベルの変更")), box_(box), document_(document), side_(side),
      before_(std::move(before)), after_(std::move(after))
{
}

void NameEditCommand::show(const QByteArray &text)
{
    // A name the data holds already is in the box as typed, with U+FFFD kept
    // for bytes of a loaded name that are not CP932. Setting the text also
    // ends the box's own undo, which would now go behind the step's back.
    // Another name reaches the box from the document (WindowHistory).
    if (document_.name(side_) == text)
        box_.setText(box_.text());
    document_.SetName(side_, text);
}

void NameEditCommand::undo()
{
    show(before_);
}

void NameEditCommand::redo()
{
    show(after_);
}

size_t NameEditCommand::HeldBytes() const
{
    return TextBytes(before_) + TextBytes(after_);
}
