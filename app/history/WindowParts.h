#pragma once

#include "sheets/SampleData.h"

class QLineEdit;
class TStringGrid;

// What the window's history gives back: the user's data and the controls
// that show it, X and Y.
struct WindowParts
{
    SampleData &data;
    TStringGrid &gridX;
    TStringGrid &gridY;
    QLineEdit &nameBoxX;
    QLineEdit &nameBoxY;
};
