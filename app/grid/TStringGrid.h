#pragma once

#include "sheets/SampleSheet.h"

#include <QByteArray>
#include <QTableView>

#include <optional>
#include <vector>

class CellEditorDelegate;
class MessageBox;
class QLineEdit;
class SheetTableModel;

// A sample sheet on screen: one table of value cells whose fixed cells are
// Qt's headers, the labels on the left and the header text on top (hidden in
// the header-ordinary state, where the header is row 0). The grid shows the
// sheet through a model of its own. While the grid has the focus the current
// value cell is open for typing; Tab leaves the grid for the next control.
// Keys in the typing box:
//   Return, Enter  the cell below, its text selected; on the last row, its
//                  text not empty, a new-entry row below (entryRowRequested);
//                  otherwise the same cell, its text selected
//   Up, Down       the cell above or below, the focus passing straight from
//                  box to box; Down on the last row: the text selected
//   Escape         the text the cell held when the box opened, box kept open
//   Ctrl+C         with nothing selected, or in a box standing in for a long
//                  text (LongTextBox): the cell's whole text to the clipboard
//   Ctrl+V         a text of several lines fills the column (PasteText)
class TStringGrid : public QTableView
{
    Q_OBJECT

public:
    TStringGrid(SampleSheet &sheet, MessageBox &messages, QWidget *parent);

    // The grid's ColWidths: 0 the label column, 1 the value column.
    void SetColWidth(int col, int width);
    int ColWidth(int col) const;

    const SampleSheet &sheet() const;
    // Every change of the sheet that is not typed goes through the model.
    SheetTableModel &sheetModel() { return model_; }

    // One visit of the typing box is one edit: when the box closes, or when
    // asked by ReportTyping, a text that differs from the one the visit began
    // with is raised as typingEdited (row, text before, text now), or as
    // entryRowTyped on a new-entry row (AddEntryRow), and the visit goes on
    // from the text now.
    //   box opens on "12", user types "13", Down → typingEdited(1, "12", "13")
    void ReportTyping();
    // Starts the visit afresh from the open box's text, unreported: after a
    // step of the history. A box whose cell the step changed shows the new
    // text as an opening box does: selected, and what Escape gives back.
    void RestartTyping();

    // Return on a last row that holds a value: a row with the empty text
    // added below, its typing box open, so a column is typed value, Return,
    // value. It is a new-entry row: its first text is raised with the row as
    // entryRowTyped; left empty (the current cell moved on, its box closed
    // while the window is active, or DropEmptyEntryRow), it is taken away
    // again, leaving no trace. The visit of the row above is reported first.
    // A full sheet throws ETooManyRows, adding nothing.
    //   rows "12.5", current row 1: AddEntryRow → "12.5" "", current row 2;
    //   "13" typed, Tab → entryRowTyped(2, "13");  nothing typed → "12.5"
    void AddEntryRow();
    // Takes an empty new-entry row away: before a step of the history, which
    // would otherwise find it in its way, or keep it.
    void DropEmptyEntryRow();

    // The view's cell of a sheet row (invalid for a fixed row).
    QModelIndex IndexOf(int sheetRow) const;
    // The typing box now open, if any.
    QLineEdit *TypingBox() const;

    // A clipboard text pasted at the current cell. Several lines (CR LF, LF
    // or CR each end one; a final line end adds none) are raised as
    // pasteRequested, to fill the value cells from the current row down, rows
    // added at the bottom as needed, as one operation; of a line with tabs
    // the first field only, told in a message box once the paste is made.
    // One line without a line end is typed into the open typing box (a box
    // standing in for a long text: in place of it), or, when the box's text
    // would grow too long to edit there, put into the cell. A text
    // holding a character that CP932 cannot hold is refused whole, with a
    // message naming it. Into an empty new-entry row the column is asked
    // for from the row above, which keeps its text, so that undoing the
    // paste leaves no empty row; the current cell then goes to the first
    // line's row.
    //   row 2 ← u"x\r\ny\nz\n" → pasteRequested(2, {"x", "y", "z"})
    //   "a" "" (new-entry row 2) ← u"x\ny\n" → pasteRequested(1, {"a", "x", "y"})
    void PasteText(const QString &text);
    // Every value text, rows 1 … RowCount − 1, each ended by LF: a column
    // for a spreadsheet.
    //   a, "", 1.5 → u"a\n\n1.5\n"
    QString ValuesText() const;

    // PasteText of the clipboard's text. Reading the clipboard, parsing and
    // pasting may run out of memory, so it runs where a failure is an
    // action's (clipboardPasteRequested).
    void PasteClipboard();

public slots:
    // Puts the view's current cell where the sheet has it, and shows an open
    // typing box its cell's text: whenever the model's current cell moved.
    void SyncFromSheet();
    void Paste();      // Ctrl+V, 貼り付け: raises clipboardPasteRequested
    void CopyValues(); // ValuesText to the clipboard
    void CopyCell();   // the current cell's whole text to the clipboard

signals:
    void typingEdited(int row, const QByteArray &before, const QByteArray &after);
    // A new-entry row's first text: the row and the text are one change.
    void entryRowTyped(int row, const QByteArray &text);
    // Return on a last row that holds a value; whoever takes the request
    // calls AddEntryRow, showing its refusal as the row buttons' own.
    void entryRowRequested();
    // Ctrl+V or 貼り付け: whoever takes the request calls PasteClipboard
    // under its failure handling.
    void clipboardPasteRequested();
    // A typing box opened on a cell, for those who watch its keys.
    void typingBoxOpened(QLineEdit *box);
    // A column to paste from row on, as the model's PasteValues takes it;
    // nothing changes unless whoever takes the request makes the paste.
    void pasteRequested(int row, const std::vector<QByteArray> &texts);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void changeEvent(QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openTypingBox();
    static bool isTypingBoxKey(const QKeyEvent &key);
    bool typingBoxKey(QLineEdit &box, const QKeyEvent &key);
    void leaveByTab(bool forward);
    void showHeaderState();
    QLineEdit *openBox() const;
    void dropLeftEntryRow();
    void insertIntoBox(QLineEdit &box, const QString &line, const QByteArray &cp932Line);

    struct TypingVisit
    {
        QWidget *editor;
        int row;
        QByteArray text;
    };

    SheetTableModel &model_; // a child of the grid
    MessageBox &messages_;
    CellEditorDelegate *delegate_;
    std::optional<TypingVisit> visit_;
    QByteArray openedText_; // what Escape gives back
    // The new-entry row, while nothing is typed into it yet.
    std::optional<int> entryRow_;
};
