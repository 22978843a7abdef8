#pragma once

#include "analysis/ValueTextFault.h"
#include "sheets/SampleSheet.h"

#include <QAbstractTableModel>
#include <QColor>

#include <optional>
#include <utility>
#include <vector>

// A sample sheet as a Qt table of its value cells. The fixed cells are the
// view's headers: the labels are the vertical header, and the header text is
// the horizontal header while the header row is fixed. In the header-ordinary
// state the header row is model row 0, an ordinary value cell with an empty
// label. Texts cross from CP932 to Unicode here, only for the cells on screen:
// as ShownText for drawing and announcing them (DisplayRole), whole for
// editing (EditRole). An observation whose text 計算 would refuse, with the
// decimal mark in use, has a tint for its background and the reason for its
// tooltip (and for assistive technology), found as the view asks for that
// cell alone; the one empty row of a sheet with nothing in it yet is left
// plain. Qt's views keep memory for every row they hold (8 bytes in each
// header), so the model holds at most WindowRows of a longer sheet, a window
// that moves over it; this is the one place where rows of the view and of
// the sheet are told apart, and the window always holds the current cell.
//   header fixed, 3 rows:   model rows 0, 1 ↔ sheet rows 1, 2; header "   X  ="
//   header ordinary, 2 rows: model rows 0, 1 ↔ sheet rows 0, 1; no header
//   10^7 rows, window at 5 000 000: model row 0 ↔ sheet row 5 000 001
//   "１２．５" → BackgroundRole InvalidTint, ToolTipRole "全角の数字・…"
class SheetTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    SheetTableModel(SampleSheet &sheet, QObject *parent);

    // The background of a refused text: a red light enough to leave the
    // text readable over a light or a dark base.
    static QColor InvalidTint();
    // The decimal mark the tints and reasons judge by ('.' until set); a
    // change marks the cells anew.
    void SetDecimalMark(char decimalMark);
    char decimalMark() const { return decimalMark_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Whether a sheet row has the tint, held by the window or not.
    bool tinted(int sheetRow) const;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The rows a view is given of a longer sheet.
    static constexpr int WindowRows = 1 << 17;

    // The value cell of a sheet row, and back; an invalid index for a fixed
    // row or one outside the window.
    QModelIndex indexOfRow(int sheetRow) const;
    int sheetRow(const QModelIndex &index) const { return index.row() + windowStart(); }
    // The sheet row of model row 0, and whether the sheet has rows beyond
    // the window.
    int windowStart() const { return sheet_.FixedRows() + first_; }
    bool windowed() const { return observationRows() > WindowRows; }
    // The sheet's rows below the fixed one, as many as a view would hold
    // without a window.
    int observationRows() const { return sheet_.RowCount() - sheet_.FixedRows(); }
    // Moves the window so that it holds sheetRow where it does not, centred
    // on it. Cells whose rows stay keep their indexes; the view's current
    // cell and its typing box, when the current cell moved far, go to the
    // current cell (so the caller puts the sheet's current cell in range
    // first), and the other cells that leave the window go.
    void ShowRow(int sheetRow);
    // The window from sheet row `start`, kept within the sheet.
    void MoveWindow(int start);
    // The windowStart() of a window centred on sheetRow, within the sheet.
    int WindowStartAround(int sheetRow) const
    {
        return windowAround(sheetRow) + sheet_.FixedRows();
    }
    // Moves the sheet's current cell (SampleSheet::SetCurrentCell) and the
    // window with it, and tells the views (currentCellMoved).
    void SetCurrentRow(int sheetRow);

    // True while rows come or go; the view's own moves of its current cell
    // then are not the user's and must not reach the sheet.
    bool changingRows() const { return changingRows_; }
    // True from before the views hear of rows coming or going until they
    // have heard all of it; what the edit did to the sheet's rows comes
    // after, as rowInserted, rowErased or rowsReplaced.
    bool editingRows() const { return editingRows_; }
    SampleSheet &sheet() { return sheet_; }
    const SampleSheet &sheet() const { return sheet_; }

    // The row Return opened below the last one (TStringGrid::AddEntryRow),
    // until its first text is reported: while its cell is empty it is no
    // row yet, for the results window.
    std::optional<int> NewEntryRow() const { return newEntryRow_; }
    // Announced by newEntryRowChanged when it differs.
    void SetNewEntryRow(std::optional<int> row);

    // A value text written as bytes, exactly (a typing box given back the
    // text it opened on).
    void SetValue(int sheetRow, QByteArrayView text);

    // The steps of the window's history. The first three end with the
    // current cell at `current`, where the sheet can hold it:
    //   a b c d, current row 4: EraseValueAt(4, {1, 4}) → a b c, current row 3
    //   a b c,   current row 3: InsertValueAt(4, "d", {1, 4}) → a b c d, row 4
    // InsertValueAt and PasteValues throw as the sheet's own do, before the
    // view hears of any change; PasteValues also where its memory runs out.
    void SetValueAt(int sheetRow, QByteArrayView text, SampleSheet::Cell current);
    void InsertValueAt(int sheetRow, QByteArrayView text, SampleSheet::Cell current);
    void EraseValueAt(int sheetRow, SampleSheet::Cell current);
    // A column pasted from sheetRow on, rows added at the bottom as needed,
    // and its undoing; see SampleSheet::PasteValues.
    SampleSheet::ReplacedValues PasteValues(int sheetRow, const std::vector<QByteArray> &texts);
    void RestoreValues(const SampleSheet::ReplacedValues &replaced);
    // The listed cells take the texts and give their old ones back in their
    // place (SampleSheet::SwapValues); the current cell stays.
    void SwapValues(SampleSheet::RowTexts &texts);
    // Exchanges the sheet's contents, current cell and fixed header row
    // included, with other's (a load, its undoing) inside a model reset.
    void SwapSheet(SampleSheet &other);

signals:
    // The sheet's current cell moved, or rows came or went under it: a view
    // puts its own current cell back where the sheet has it. Not for the
    // view's own moves, which it makes on the sheet directly.
    void currentCellMoved();
    // PasteValues has filled the column.
    void valuesPasted();
    void newEntryRowChanged();
    // Rows came or went where no view holds them (below the window): no
    // cell a view holds changed, but the sheet did.
    void rowsChangedOutOfView();
    // What an edit did to the sheet's rows, in sheet rows, once the views
    // have heard of it: a row put in at sheetRow, the rows from it on moved
    // down (InsertValueAt); a row taken out, the rows below moved up
    // (EraseValueAt); rows first … last took texts, and the sheet's row
    // count went from rowCountBefore to what it is (PasteValues,
    // RestoreValues, and SetValue of a row outside the window).
    void rowInserted(int sheetRow);
    void rowErased(int sheetRow);
    void rowsReplaced(int first, int last, int rowCountBefore);

private:
    // Runs change, which takes the sheet to newRowCount rows, inside the
    // view's row insertion or removal, then tells of the kept values from
    // the observation row `from` (counted as first_) on, and then calls
    // told, which tells what the change did.
    template <typename Change, typename Told>
    void changeRows(int newRowCount, int from, Change change, Told told);
    void moveCurrentCell(SampleSheet::Cell current);
    // ShowRow and MoveWindow, the view's current cell and its typing box
    // having been on heldRow until now.
    void showRow(int sheetRow, int heldRow);
    void moveWindow(int start, int heldRow);
    // The window's start for a sheet row in the middle, kept within the sheet.
    int windowAround(int sheetRow) const;

    SampleSheet &sheet_;
    char decimalMark_ = '.';
    // The reason of the last long text judged (row, fault), for it alone
    // takes long to read (seconds at 200 MB) and is drawn, hovered and
    // announced over and over; forgotten at any change of the model.
    std::optional<ValueTextFault> longFault(int row) const;
    std::optional<ValueTextFault> faultToMark(int row) const;
    mutable std::optional<std::pair<int, std::optional<ValueTextFault>>> longFault_;
    bool changingRows_ = false;
    bool editingRows_ = false;
    int first_ = 0; // the window's first row, counted from the first observation row
    std::optional<int> newEntryRow_;
};
