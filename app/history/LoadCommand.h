#pragma once

#include "app/history/HistoryStep.h"
#include "app/history/WindowParts.h"
#include "sheets/SampleData.h"

// A load, or a block of two columns pasted or read from a text file: both
// sheets, both names and the value title replaced at once, as the step named text. The
// command holds the data that is not shown, moved rather than copied, so it
// takes the memory the replaced sheets already took: first the loaded data,
// then, once done, the data the load replaced. Redo and undo exchange the
// two, current cells and fixed header rows included.
class LoadCommand : public HistoryStep
{
public:
    LoadCommand(WindowParts parts, SampleData loaded, const QString &text);

    void undo() override { exchange(); }
    void redo() override { exchange(); }
    size_t HeldBytes() const override;

private:
    void exchange();

    WindowParts parts_;
    SampleData held_;
};
