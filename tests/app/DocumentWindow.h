#pragma once

#include "app/document/SampleDocument.h"
#include "app/window/TForm1.h"

// The window over a document of its own, as the program makes them: the
// document first, the window last; the window goes first, then the document.
struct OwnDocument
{
    SampleDocument ownDocument;
};

class DocumentWindow : private OwnDocument, public TForm1
{
public:
    explicit DocumentWindow(Platform &platform) : TForm1(platform, ownDocument) {}
};
