#pragma once

#include "app/grid/SheetMenuTarget.h"
#include "sheets/NumberTest.h"
#include "sheets/SampleSheet.h"
#include "sheets/TextTable.h"

#include <QAction>
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTableView>

#include <optional>
#include <vector>

class CellEditorDelegate;
class MessageBox;
struct PastedColumn;
class QLineEdit;
class SheetLabels;
class SheetScrollBar;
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
//   Ctrl+V         a text of several lines fills the column, a block of
//                  columns both sheets (PasteText)
class TStringGrid : public QTableView, public SheetMenuTarget
{
    Q_OBJECT

public:
    // A view of model, which outlives it (the document's). isNumber reads a
    // text as 計算 will, for the header lines and blocks of a paste.
    TStringGrid(SheetTableModel &model, MessageBox &messages, NumberTest isNumber, QWidget *parent);

    // A column pasted into the sheet, as the history makes it.
    struct ColumnPaste
    {
        int row = 1; // the first row the texts go to
        std::vector<QByteArray> texts;
        // A header line above the texts: the sheet's name from now on.
        std::optional<QByteArray> name;
        // The texts are the whole sheet from row 1 on: rows past them go.
        bool replacing = false;
    };
    enum class PasteMode { Fill, Replace };

    // The grid's ColWidths: 0 the label column, 1 the value column. A sheet
    // longer than the rows the view holds has labels of up to eight digits,
    // shown as their numbers alone where they do not fit (SheetLabels):
    // there the label column widens to the lowest number in view if it must,
    // and the value column gives it the room, so the two keep their sum.
    //   SetColWidth(0, 64), 3 000 000 rows: at row 1 → 64; at the end →
    //   ColWidth(0) fits "3000000"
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
    // would otherwise find it in its way, or keep it. A row that was the
    // current one is remembered as gone for `pressed` (by default the widget
    // the focus is going to: the button a click takes it away for).
    void DropEmptyEntryRow(const QObject *pressed = nullptr);
    // Whether the current row is an empty new-entry row, or was one that went
    // as `pressed` took the focus or its key: a deletion then has nothing
    // left to delete, the row's going was it. Forgotten at the next step.
    //   "12.5" "13" "" (new-entry row 3, current), 削除 pressed → true
    bool EntryRowGoesFor(const QObject *pressed) const;
    void ForgetEntryRowGone() { entryRowGoneFor_ = nullptr; }
    // The row AddEntryRow opened, until its first text is reported; while its
    // text is empty, those who read the sheet between steps take it for no row.
    std::optional<int> NewEntryRow() const;

    // Items of the window's own, added at the end of the sheet's context menu.
    void AddMenuAction(QAction *action);
    const QList<QPointer<QAction>> &menuActions() const override { return menuActions_; }
    QWidget &menuOwner() override { return *this; }

    // The view's cell of a sheet row (invalid for a fixed row).
    QModelIndex IndexOf(int sheetRow) const;
    // Takes the user to a sheet row: the focus, the current cell and its
    // typing box there, scrolled into view (the next invalid value).
    void GoToRow(int sheetRow);
    // The current cell to a sheet row (not a fixed one), as a click on it
    // would put it there. Of a sheet longer than the rows the view holds
    // (SheetTableModel::WindowRows), the window moves to hold the row; a
    // row far from the current cell ends the typing box's visit first and
    // takes the box along.
    void SetCurrentRow(int sheetRow);
    // The typing box now open, if any.
    QLineEdit *TypingBox() const;

    // A clipboard text pasted at the current cell. Several lines (CR LF, LF
    // or CR each end one; a final line end adds none) are raised as
    // pasteRequested, to fill the value cells from the current row down, rows
    // added at the bottom as needed, as one operation. At row 1, a first line
    // that is not a number above lines that all are is the sheet's name, not
    // a value. One line without a line end is typed into the open typing
    // box (a box standing in for a long text: in place of it), or, when the
    // box's text would grow too long to edit there, put into the cell. Lines
    // with tabs are a block of columns for both sheets, whatever the row
    // (TextTable), raised as sheetsPasteRequested. A text
    // holding a character that CP932 cannot hold is refused whole, with a
    // message naming it. Into an empty new-entry row the column is asked
    // for from the row above, which keeps its text, so that undoing the
    // paste leaves no empty row; the current cell then goes to the first
    // line's row. Replace puts the column in place of the whole sheet, from
    // row 1 on, a single line too.
    //   row 2 ← u"x\r\ny\nz\n" → pasteRequested({2, {"x", "y", "z"}})
    //   row 1 ← u"体重\n61\n58\n" → pasteRequested({1, {"61", "58"}, "体重"})
    //   "a" "" (new-entry row 2) ← u"x\ny\n" → pasteRequested({1, {"a", "x", "y"}})
    //   Replace ← u"5" → pasteRequested({1, {"5"}, none, replacing})
    //   row 3 ← u"1\t2\n3\t4\n" → sheetsPasteRequested({"1", "3"}, {"2", "4"})
    void PasteText(const QString &text, PasteMode mode = PasteMode::Fill);
    // Every value text, rows 1 … RowCount − 1, each ended by LF: a column
    // for a spreadsheet.
    //   a, "", 1.5 → u"a\n\n1.5\n"
    QString ValuesText() const;

    // PasteText of the clipboard's text. Reading the clipboard, parsing and
    // pasting may run out of memory, so it runs where a failure is an
    // action's (clipboardPasteRequested).
    void PasteClipboard(PasteMode mode = PasteMode::Fill);
    // ValuesText to the clipboard.
    void CopyValuesToClipboard();

public slots:
    // Puts the view's current cell where the sheet has it, and shows an open
    // typing box its cell's text: whenever the model's current cell moved.
    void SyncFromSheet();
    // Ctrl+V, 貼り付け and 置き換えて貼り付け (the clipboard's column in place
    // of the sheet): each raises clipboardPasteRequested.
    void Paste() override { emit clipboardPasteRequested(PasteMode::Fill); }
    void PasteReplacing() override { emit clipboardPasteRequested(PasteMode::Replace); }
    // 値をコピー: raises valuesCopyRequested, for the text of a large sheet
    // may take more memory than is left.
    void CopyValues() override { emit valuesCopyRequested(); }
    void CopyCell() override; // the current cell's whole text to the clipboard
    // The context menu's requests, for whoever takes them.
    void RequestHalfWidth() override { emit halfWidthRequested(); }
    void Clear() override { emit clearRequested(); }
    void ChooseTextFile() override { emit textFileRequested(); }

signals:
    void typingEdited(int row, const QByteArray &before, const QByteArray &after);
    // A new-entry row's first text: the row and the text are one change.
    void entryRowTyped(int row, const QByteArray &text);
    // Return on a last row that holds a value; whoever takes the request
    // calls AddEntryRow, showing its refusal as the row buttons' own.
    void entryRowRequested();
    // Ctrl+V, 貼り付け or 置き換えて貼り付け: whoever takes the request calls
    // PasteClipboard with the mode under its failure handling.
    void clipboardPasteRequested(TStringGrid::PasteMode mode);
    // 値をコピー: whoever takes the request calls CopyValuesToClipboard under
    // its failure handling.
    void valuesCopyRequested();
    // A typing box opened on a cell, for those who watch its keys.
    void typingBoxOpened(QLineEdit *box);
    // A column to paste; nothing changes unless whoever takes the request
    // makes the paste.
    void pasteRequested(const TStringGrid::ColumnPaste &paste);
    // A block of columns in place of both sheets, as the paste of a column.
    void sheetsPasteRequested(const TextTable &table);
    // The sheet to be one empty row again.
    void clearRequested();
    // A two-column text file to be chosen and read into both sheets.
    void textFileRequested();
    // The menu's "数字を半角に直す": whoever takes the request turns the
    // sheet's full-width digits, signs and points to ASCII as one step.
    void halfWidthRequested();

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void changeEvent(QEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openTypingBox();
    void nameTypingBox(QLineEdit &box, int row);
    // The sheet's top row shown, counted from the first observation row:
    // the window moves where the rows are not held, or near its ends, and
    // takes the current cell along where it would leave it; a cell taken
    // along stays among the rows shown as the scrolling goes on.
    //   current row 1, bar to 2 000 000 → current row 2 000 001 … 2 000 007;
    //   bar on to 2 050 000 → current row 2 050 001 … 2 050 007
    void scrollSheetTo(int top);
    void viewScrolled(int value);
    void keepCarriedRowInSight(int top);
    static bool isTypingBoxKey(const QKeyEvent &key);
    bool typingBoxKey(QLineEdit &box, const QKeyEvent &key);
    void leaveByTab(bool forward);
    void showHeaderState();
    void fitLabels();
    QLineEdit *openBox() const;
    void dropLeftEntryRow();
    // Raises a request, which whoever takes it may refuse; true when it made
    // its change to the sheet.
    template <typename Request> bool changedBy(Request request);
    void pasteSheets(PastedColumn &column, const QString &text);
    void showPasted();
    void insertIntoBox(QLineEdit &box, const QString &line, const QByteArray &cp932Line);

    struct TypingVisit
    {
        QWidget *editor;
        int row;
        QByteArray text;
    };

    SheetTableModel &model_;
    MessageBox &messages_;
    NumberTest isNumber_;
    CellEditorDelegate *delegate_;
    SheetScrollBar *sheetBar_;
    SheetLabels *labels_;
    bool scrolling_ = false; // in scrollSheetTo
    int labelWidth_ = 0;     // the label column's width as set
    // The current row as scrolling last brought it along, if it still is.
    std::optional<int> carriedRow_;
    std::optional<TypingVisit> visit_;
    QByteArray openedText_; // what Escape gives back
    // What the current new-entry row last went for (DropEmptyEntryRow).
    QPointer<const QObject> entryRowGoneFor_;
    QList<QPointer<QAction>> menuActions_;
};
