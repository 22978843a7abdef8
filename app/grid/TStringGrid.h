#pragma once

#include "sheets/SampleSheet.h"

#include <QByteArray>
#include <QTableView>

#include <functional>
#include <optional>

class CellEditorDelegate;
class MessageBox;
class QLineEdit;
class QUndoCommand;
class SheetTableModel;

// A sample sheet on screen: one table of value cells whose fixed cells are
// Qt's headers, the labels on the left and the header text on top (hidden in
// the header-ordinary state, where the header is row 0). While the grid has
// the focus the current value cell is open for typing; Tab leaves the grid
// for the next control. Keys in the typing box:
//   Return, Enter  the cell below, its text selected; on the last row the
//                  same cell, its text selected
//   Up, Down       the cell above or below, the focus passing straight from
//                  box to box; Down on the last row: the text selected
//   Escape         the text the cell held when the box opened, box kept open
//   Ctrl+C         with nothing selected: the cell's text to the clipboard
//   Ctrl+V         a text of several lines fills the column (PasteText)
class TStringGrid : public QTableView
{
public:
    // Runs an action so that a failure is shown as the window shows those
    // of its buttons; by default the failure goes on to the caller.
    using ActionRunner = std::function<void(const std::function<void()> &)>;
    // Makes a change one step of the window's history: runs change, which
    // gives back the step that undoes it. By default the change just runs.
    using ChangeRecorder = std::function<void(const std::function<QUndoCommand *()> &)>;

    TStringGrid(SheetTableModel &model, MessageBox &messages, QWidget *parent);

    void SetActionRunner(ActionRunner run) { run_ = std::move(run); }
    void SetChangeRecorder(ChangeRecorder record) { record_ = std::move(record); }

    // The grid's ColWidths: 0 the label column, 1 the value column.
    void SetColWidth(int col, int width);
    int ColWidth(int col) const;

    const SampleSheet &sheet() const;

    // The row buttons, each followed by putting the view's current cell
    // where the sheet has it.
    void InsertRow();
    void DeleteRow();

    // Giving back a step of the history: a cell's text, a value put in at or
    // taken out of a row, a whole sheet exchanged; each ends with the current
    // cell at `current` (where the sheet can hold it); a sheet exchanged (a
    // load and its undoing) brings its own current cell.
    void SetValueAt(int row, QByteArrayView text, SampleSheet::Cell current);
    void InsertValueAt(int row, QByteArrayView text, SampleSheet::Cell current);
    void EraseValueAt(int row, SampleSheet::Cell current);
    void SwapSheet(SampleSheet &other);

    // Puts the view's current cell where the sheet has it, after an operation
    // that moved it or changed the rows under an open typing box.
    void SyncFromSheet();

    // One visit of the typing box is one edit: when the box closes, or when
    // asked by ReportTyping, a text that differs from the one the visit began
    // with is reported to the observer (row, text before, text now), and the
    // visit goes on from the text now.
    //   box opens on "12", user types "13", Down → observer(1, "12", "13")
    using TypingObserver = std::function<void(int, QByteArray, QByteArray)>;
    void setTypingObserver(TypingObserver observer) { typingObserver_ = std::move(observer); }
    void ReportTyping();
    // Starts the visit afresh from the open box's text, unreported: after a
    // step of the history changed the cell under it.
    void RestartTyping();

    // The view's cell of a sheet row (invalid for a fixed row).
    QModelIndex IndexOf(int sheetRow) const;
    SheetTableModel &sheetModel() { return model_; }
    // The typing box now open, if any.
    QLineEdit *TypingBox() const;

    // A clipboard text pasted at the current cell. Several lines (CR LF, LF
    // or CR each end one; a final line end adds none) fill the value cells
    // from the current row down, rows added at the bottom as needed, as one
    // operation, one step of the history; of a line with tabs the first field
    // only, told afterwards in a message box. One line without a line end is
    // typed into the open typing box. A text holding a character that CP932
    // cannot hold is refused whole, with a message naming it.
    //   row 2 of a b c ← u"x\r\ny\nz\n" → a x y z (row 4 "4番目" added)
    void PasteText(const QString &text);
    void Paste(); // the clipboard's text
    // Every value text, rows 1 … RowCount − 1, each ended by LF: a column
    // for a spreadsheet.
    //   a, "", 1.5 → u"a\n\n1.5\n"
    QString ValuesText() const;
    void CopyValues(); // to the clipboard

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
    void moveCurrentCell(SampleSheet::Cell current);
    void afterPaste();
    QLineEdit *openBox() const;

    struct TypingVisit
    {
        QWidget *editor;
        int row;
        QByteArray text;
    };

    SheetTableModel &model_;
    MessageBox &messages_;
    CellEditorDelegate *delegate_;
    ActionRunner run_ = [](const std::function<void()> &action) { action(); };
    ChangeRecorder record_;
    std::optional<TypingVisit> visit_;
    TypingObserver typingObserver_;
    QByteArray openedText_; // what Escape gives back
};
