#pragma once

#include <QByteArray>
#include <QUndoCommand>

class QLineEdit;

// One visit of a name box that changed the name, recorded as the box loses
// the focus: undo gives the name back that the visit began with, redo the
// name it left.
//   "Ｘ変数" → "身長": undo → "Ｘ変数" in the box and the data
class NameEditCommand : public QUndoCommand
{
public:
    NameEditCommand(QLineEdit &box, QByteArray &name, QByteArray before, QByteArray after);

    void undo() override;
    void redo() override;

private:
    void show(const QByteArray &text);

    QLineEdit &box_;
    QByteArray &name_;
    QByteArray before_;
    QByteArray after_;
    bool done_ = true;
};
