#pragma once

#include "app/history/WindowParts.h"
#include "sheets/SampleData.h"

#include <QUndoCommand>

// A load: both sheets and both names replaced at once. The command holds
// the data that is not shown, moved rather than copied, so it takes the
// memory the replaced sheets already took: first the loaded data, then, once
// done, the data the load replaced. Redo and undo exchange the two, current
// cells and fixed header rows included.
class LoadCommand : public QUndoCommand
{
public:
    LoadCommand(WindowParts parts, SampleData loaded);

    void undo() override { exchange(); }
    void redo() override { exchange(); }

private:
    void exchange();

    WindowParts parts_;
    SampleData held_;
};
