#pragma once

#include "app/document/SampleDocument.h"

class QLineEdit;
class TStringGrid;

// What the window's history gives back: the user's data and the controls
// that show it, X and Y.
struct WindowParts
{
    SampleDocument &document;
    TStringGrid &gridX;
    TStringGrid &gridY;
    QLineEdit &nameBoxX;
    QLineEdit &nameBoxY;
};
