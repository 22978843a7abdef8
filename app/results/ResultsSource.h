#pragma once

#include <functional>

class QLineEdit;
class QWidget;
class TStringGrid;
struct SampleData;

// What the results window follows of the main window: the user's data, the
// controls that show it, the decimal mark the sheets are read with now, and
// the window itself, to bring back to the front.
struct ResultsSource
{
    QWidget &window;
    const SampleData &data;
    TStringGrid &gridX;
    TStringGrid &gridY;
    QLineEdit &nameBoxX;
    QLineEdit &nameBoxY;
    std::function<char()> decimalMark;
};
