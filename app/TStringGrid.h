#pragma once

#include "sheets/SampleSheet.h"

#include <QByteArray>
#include <QTableView>

#include <functional>
#include <optional>

class CellEditorDelegate;
class QLineEdit;
class SheetTableModel;

// A sample sheet on screen: a two-column grid whose label column and fixed
// header row take no input. While it has the focus the current value cell is
// open for typing; Tab leaves the grid for the next control.
class TStringGrid : public QTableView
{
public:
    TStringGrid(SheetTableModel &model, QWidget *parent);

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

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openTypingBox();
    void leaveByTab(bool forward);

    void moveCurrentCell(SampleSheet::Cell current);
    QLineEdit *openBox() const;

    struct TypingVisit
    {
        QWidget *editor;
        int row;
        QByteArray text;
    };

    SheetTableModel &model_;
    CellEditorDelegate *delegate_;
    std::optional<TypingVisit> visit_;
    TypingObserver typingObserver_;
};
