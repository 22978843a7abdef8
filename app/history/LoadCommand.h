#pragma once

#include "app/history/HistoryStep.h"
#include "app/history/WindowParts.h"
#include "sheets/SampleData.h"

// A load: both sheets and both names replaced at once. The command holds
// the data that is not shown, moved rather than copied, so it takes the
// memory the replaced sheets already took: first the loaded data, then, once
// done, the data the load replaced. Redo and undo exchange the two, current
// cells and fixed header rows included.
class LoadCommand : public HistoryStep
{
public:
    LoadCommand(WindowParts parts, SampleData loaded);

    void undo() override { exchange(); }
    void redo() override { exchange(); }
    size_t HeldBytes() const override;

private:
    void exchange();

    WindowParts parts_;
    SampleData held_;
};
