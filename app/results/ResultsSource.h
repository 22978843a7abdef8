#pragma once

#include "app/document/SampleDocument.h"

#include <functional>

class QWidget;

// What the results window follows of the main window: the user's data, the
// window itself (to stand beside and to bring back to the front), and the
// window's way of putting a sheet's current cell on a row and the focus in
// that sheet.
struct ResultsSource
{
    QWidget &window;
    SampleDocument &document;
    std::function<void(SampleDocument::Side side, int row)> showCell;
};
