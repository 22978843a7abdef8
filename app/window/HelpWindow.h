#pragma once

#include <QDialog>

class TForm1;

// A short guide in Japanese beside the main window, opened by F1: the keys
// of the buttons and of the value cells, and the items of a sheet's context
// menu, read from the menu itself. It blocks nothing: the main window goes
// on taking input while it is shown; Escape or 閉じる hides it.
class HelpWindow : public QDialog
{
public:
    explicit HelpWindow(TForm1 &window);

    // The guide as shown, rich text.
    QString text() const;

private:
    QString text_;
};
