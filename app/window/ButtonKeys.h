#pragma once

#include "app/keys/WindowKeys.h"

#include <QList>
#include <QObject>
#include <QPointer>

class HelpWindow;
class QLineEdit;
class QPushButton;
class TStringGrid;

// The window's keys for its buttons, wherever the focus is in the window, a
// sheet's typing box included; each does exactly what a click on its button
// does, the captions and the layout untouched; the keys are the table's
// (WindowKeys):
//   Ctrl+S 保存   Ctrl+O 読出   Ctrl+P 印刷   F9 計算
//   Insert 追加, Ctrl+Delete 削除 of the sheet that has the focus, or had it last
//   F1 the help window (HelpWindow), shown beside the window
// A click takes the focus out of a sheet before its button acts, which ends
// the typing visit as a step and takes away an empty row that Return added;
// a key does the same first, leaving the focus where it was. In a name box
// Ctrl+Delete keeps its meaning there, deleting the word to the right.
//   "12.5", Return (row 2 empty and open), F9 → 計算 of one row, as a click
class ButtonKeys : public QObject
{
public:
    struct Buttons
    {
        QPushButton &save, &load, &print, &calculate;
        QPushButton &addX, &addY, &deleteX, &deleteY;
    };

    // Installs itself on the window, which it belongs to; nameBoxes keep
    // Ctrl+Delete for themselves.
    ButtonKeys(QWidget &window, TStringGrid &gridX, TStringGrid &gridY,
               const QList<QLineEdit *> &nameBoxes, Buttons buttons);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addKey(WindowCommand command, void (ButtonKeys::*run)());
    // What a click does first, then the click.
    void press(QPushButton &button);
    void pressOnSheet(QPushButton &xButton, QPushButton &yButton);
    void save();
    void load();
    void print();
    void calculate();
    void add();
    void remove();
    void showHelp();
    TStringGrid *sheetOf(const QWidget *widget) const;

    QWidget &window_;
    TStringGrid &sheetX_;
    TStringGrid &sheetY_;
    Buttons buttons_;
    // The sheets, as widgets only: the window deletes them before its other
    // children, this among them, and the focus moves as they go.
    QPointer<QWidget> gridX_, gridY_;
    TStringGrid *lastSheet_;
    QPointer<HelpWindow> help_;
};
