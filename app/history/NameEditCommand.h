#pragma once

#include "app/document/SampleDocument.h"
#include "app/history/HistoryStep.h"

#include <QByteArray>

class QLineEdit;

// One visit of a name box that changed the name, pushed as the visit ends:
// redo gives the box and the data the name the visit left, undo the name it
// began with. The typing put the name in already, so the push leaves the
// box's text as it is and only ends the box's own undo.
//   "Ｘ変数" → "身長": undo → "Ｘ変数" in the box and the data;  redo → "身長"
class NameEditCommand : public HistoryStep
{
public:
    NameEditCommand(QLineEdit &box, SampleDocument &document, SampleDocument::Side side,
                    QByteArray before, QByteArray after);

    void undo() override;
    void redo() override;
    size_t HeldBytes() const override;

private:
    void show(const QByteArray &text);

    QLineEdit &box_;
    SampleDocument &document_;
    SampleDocument::Side side_;
    QByteArray before_;
    QByteArray after_;
};
