#pragma once

#include <QDialog>

class SheetMenuTarget;

// A short guide in Japanese beside the main window, opened by F1: the
// window's keys (read from WindowKeys), those of the value cells, and the
// items of a sheet's context menu, read from the menu itself. It blocks nothing: the main window
// goes on taking input while it is shown; Escape or 閉じる hides it.
class HelpWindow : public QDialog
{
public:
    HelpWindow(QWidget &window, SheetMenuTarget &sheet);

    // The guide as shown, rich text.
    QString text() const;

private:
    QString text_;
};
