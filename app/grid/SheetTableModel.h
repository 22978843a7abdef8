#pragma once

#include "analysis/ValueTextFault.h"
#include "sheets/SampleSheet.h"

#include <QAbstractTableModel>
#include <QColor>

#include <initializer_list>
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
// plain.
//   header fixed, 3 rows:   model rows 0, 1 ↔ sheet rows 1, 2; header "   X  ="
//   header ordinary, 2 rows: model rows 0, 1 ↔ sheet rows 0, 1; no header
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
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The value cell of a sheet row, and back; an invalid index for a fixed row.
    QModelIndex indexOfRow(int sheetRow) const;
    int sheetRow(const QModelIndex &index) const { return index.row() + sheet_.FixedRows(); }

    // True while rows come or go; the view's own moves of its current cell
    // then are not the user's and must not reach the sheet.
    bool changingRows() const { return changingRows_; }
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

    // Qt's views keep 8 bytes for every row in their headers, in a list that
    // grows to twice what it holds, and crash, throwing nothing, where they
    // cannot have that memory. So rows come only once it has been had: as
    // much as the headers may take for the sheets' new row counts is
    // allocated at once and let go again; where it cannot be, this throws
    // std::bad_alloc, before anything changes. The changes of rows above
    // make sure of it for their own sheet; a change of both sheets asks for
    // both first.
    //   10^7 + 10^7 rows, 100 MB left → std::bad_alloc;  10 rows → nothing
    static void RequireViewRoom(std::initializer_list<int> newRowCounts);

signals:
    // The sheet's current cell moved, or rows came or went under it: a view
    // puts its own current cell back where the sheet has it. Not for the
    // view's own moves, which it makes on the sheet directly.
    void currentCellMoved();
    // PasteValues has filled the column.
    void valuesPasted();
    void newEntryRowChanged();

private:
    // Runs change, which takes the sheet to newRowCount rows, inside the
    // view's row insertion or removal, then tells of the kept values from
    // model row `from` on.
    template <typename Change> void changeRows(int newRowCount, int from, Change change);
    void moveCurrentCell(SampleSheet::Cell current);

    SampleSheet &sheet_;
    char decimalMark_ = '.';
    // The reason of the last long text judged (row, fault), for it alone
    // takes long to read (seconds at 200 MB) and is drawn, hovered and
    // announced over and over; forgotten at any change of the model.
    std::optional<ValueTextFault> longFault(int row) const;
    mutable std::optional<std::pair<int, std::optional<ValueTextFault>>> longFault_;
    bool changingRows_ = false;
    std::optional<int> newEntryRow_;
};
