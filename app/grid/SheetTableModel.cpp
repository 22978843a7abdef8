#include "app/grid/SheetTableModel.h"

#include "analysis/ValueTextFault.h"
#include "app/grid/TypedText.h"
#include "sheets/SampleSheet.h"
#include "textio/Cp932.h"
#include "textio/ShownText.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

SheetTableModel::SheetTableModel(SampleSheet &sheet, QObject *parent)
    : QAbstractTableModel(parent), sheet_(sheet)
{
    // The remembered fault is filed under its row number alone, so a changed text or a shifted row
    // would make it wrong. Connected here, before a view can connect, this runs ahead of the
    // views' own slots, and they do not read an outdated fault.
    const auto forget = [this] { longFault_.reset(); };
    connect(this, &QAbstractItemModel::dataChanged, this, forget);
    connect(this, &QAbstractItemModel::rowsInserted, this, forget);
    connect(this, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(this, &QAbstractItemModel::modelReset, this, forget);
    connect(this, &QAbstractItemModel::layoutChanged, this, forget);
}

// A text of up to 4096 bytes is judged at each call. For a longer one the result is kept for the
// row last asked about, so that tint, tool tip and accessible description of one cell share a
// single reading. "No fault" is kept as a result too.
std::optional<ValueTextFault> SheetTableModel::longFault(int row) const
{
    // Beyond what a cell shows of a text, reading it is what takes the time.
    constexpr qsizetype Long = 4096;
    const QByteArrayView text = sheet_.Value(row);
    if (text.size() <= Long)
        return FaultOfValueText(text, decimalMark_);
    if (!longFault_ || longFault_->first != row)
        longFault_.emplace(row, FaultOfValueText(text, decimalMark_));
    return longFault_->second;
}

int SheetTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::min(observationRows(), WindowRows);
}

int SheetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QModelIndex SheetTableModel::indexOfRow(int sheetRow) const
{
    return index(sheetRow - windowStart(), 0);
}

int SheetTableModel::windowAround(int sheetRow) const
{
    const int middle = sheetRow - sheet_.FixedRows() - WindowRows / 2;
    return std::clamp(middle, 0, std::max(observationRows() - WindowRows, 0));
}

void SheetTableModel::ShowRow(int sheetRow)
{
    showRow(sheetRow, sheet_.CurrentCell().row);
}

void SheetTableModel::showRow(int sheetRow, int heldRow)
{
    const int row = sheetRow - windowStart();
    if (row < 0 || row >= rowCount())
        moveWindow(windowAround(sheetRow) + sheet_.FixedRows(), heldRow);
}

void SheetTableModel::MoveWindow(int start)
{
    moveWindow(start, sheet_.CurrentCell().row);
}

void SheetTableModel::moveWindow(int start, int heldRow)
{
    const int first =
        std::clamp(start - sheet_.FixedRows(), 0, std::max(observationRows() - WindowRows, 0));
    if (first == first_)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const int wasStart = windowStart();
    const int shift = first_ - first;
    first_ = first;
    const QModelIndex current = indexOfRow(sheet_.CurrentCell().row);
    const QModelIndexList held = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(held.size());
    qsizetype currentsOwn = -1;
    for (const QModelIndex &cell : held) {
        const int row = cell.row() + shift;
        if (row >= 0 && row < rowCount()) {
            moved.append(index(row, cell.column()));
        } else if (cell.row() + wasStart == heldRow) {
            currentsOwn = moved.size();
            moved.append(current);
        } else {
            moved.append(QModelIndex());
        }
    }
    // One persistent index a cell: the view finds the typing box by the
    // very index it keeps, and a second one for the same cell hides it
    // (the box would no longer show what the cell is given). The current
    // cell's own keeps its place.
    QHash<QModelIndex, qsizetype> owners;
    if (currentsOwn >= 0 && current.isValid())
        owners.insert(current, currentsOwn);
    for (qsizetype i = 0; i < moved.size(); ++i) {
        if (!moved.at(i).isValid() || i == currentsOwn)
            continue;
        if (owners.contains(moved.at(i)))
            moved[i] = QModelIndex();
        else
            owners.insert(moved.at(i), i);
    }
    changePersistentIndexList(held, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void SheetTableModel::SetCurrentRow(int sheetRow)
{
    moveCurrentCell({1, sheetRow});
}

QColor SheetTableModel::InvalidTint()
{
    // Painted over the base colour: on white a pale pink, on a dark grey a
    // deep red, under the palette's own text colour either way.
    return QColor(220, 40, 40, 80);
}

void SheetTableModel::SetDecimalMark(char decimalMark)
{
    if (decimalMark == decimalMark_)
        return;
    decimalMark_ = decimalMark;
    // The mark decides what counts as a fault, so a result found under the old one no longer
    // holds.
    longFault_.reset();
    // One signal for all rows: views repaint the cells they show.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0),
                         {Qt::BackgroundRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
}

QVariant SheetTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = sheetRow(index);
    switch (role) {
    case Qt::DisplayRole:
        return ShownText(sheet_.Value(row));
    case Qt::EditRole:
        return FromCp932(sheet_.Value(row));
    case Qt::BackgroundRole:
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole: {
        const std::optional<ValueTextFault> fault = faultToMark(row);
        if (!fault)
            return {};
        if (role == Qt::BackgroundRole)
            return InvalidTint();
        return FromCp932(ValueTextFaultText(*fault, decimalMark_));
    }
    default:
        return {};
    }
}

std::optional<ValueTextFault> SheetTableModel::faultToMark(int row) const
{
    // Row 0 of the header-ordinary state is no observation 計算 reads, and a
    // sheet of one empty row (as at start-up) holds nothing typed yet to be
    // told about.
    const bool unmarked = row < 1 || (sheet_.RowCount() == 2 && sheet_.Value(1).isEmpty());
    return unmarked ? std::nullopt : longFault(row);
}

bool SheetTableModel::tinted(int sheetRow) const
{
    return sheetRow < sheet_.RowCount() && faultToMark(sheetRow).has_value();
}

QVariant SheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return sheet_.HeaderFixed() ? ShownText(sheet_.Value(0)) : QString();
    return FromCp932(sheet_.Cells(0, section + windowStart()));
}

bool SheetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid())
        return false;
    SetValue(sheetRow(index), TypedTextToCp932(value.toString()));
    return true;
}

void SheetTableModel::SetValue(int sheetRow, QByteArrayView text)
{
    sheet_.SetValue(sheetRow, text);
    const QModelIndex cell = indexOfRow(sheetRow);
    if (cell.isValid()) {
        emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
        return;
    }
    // No view holds the row (an undo far away, before the window moves
    // there): the text's change is told as the sheet's.
    longFault_.reset();
    emit rowsReplaced(sheetRow, sheetRow, sheet_.RowCount());
}

Qt::ItemFlags SheetTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

template <typename Change, typename Told>
void SheetTableModel::changeRows(int newRowCount, int from, Change change, Told told)
{
    // Rows come and go at the end of the window; the cells from `from` on
    // change, all of them where the window had to move up with the sheet's
    // end.
    const int before = rowCount();
    const int after = std::min(newRowCount - sheet_.FixedRows(), WindowRows);
    const int firstBefore = first_;
    changingRows_ = true;
    editingRows_ = true;
    if (after > before)
        beginInsertRows({}, before, after - 1);
    else if (after < before)
        beginRemoveRows({}, after, before - 1);
    try {
        change();
    } catch (...) {
        // The sheet's changes leave it as it was when they fail (out of
        // memory): the views, told of rows that did not come or go, are
        // shown the sheet anew.
        if (after > before)
            endInsertRows();
        else if (after < before)
            endRemoveRows();
        editingRows_ = false;
        beginResetModel();
        endResetModel();
        changingRows_ = false;
        emit currentCellMoved();
        throw;
    }
    first_ = std::min(first_, std::max(observationRows() - WindowRows, 0));
    if (after > before)
        endInsertRows();
    else if (after < before)
        endRemoveRows();
    changingRows_ = false;
    const int shownFrom = first_ == firstBefore ? std::max(from - first_, 0) : 0;
    const int last = std::min(before, after) - 1;
    if (first_ != firstBefore)
        emit headerDataChanged(Qt::Vertical, 0, last);
    if (shownFrom <= last)
        emit dataChanged(index(shownFrom, 0), index(last, 0), {Qt::DisplayRole, Qt::EditRole});
    else if (after == before)
        emit rowsChangedOutOfView();
    editingRows_ = false;
    told();
}

void SheetTableModel::moveCurrentCell(SampleSheet::Cell current)
{
    const int was = sheet_.CurrentCell().row;
    sheet_.SetCurrentCell(current.col, current.row);
    showRow(sheet_.CurrentCell().row, was);
    emit currentCellMoved();
}

void SheetTableModel::SetValueAt(int sheetRow, QByteArrayView text, SampleSheet::Cell current)
{
    SetValue(sheetRow, text);
    // A visit made a step as the typing box moves on finds the current cell
    // still on its row, while the view is already on the next one.
    if (sheet_.CurrentCell() != current)
        moveCurrentCell(current);
}

void SheetTableModel::InsertValueAt(int sheetRow, QByteArrayView text, SampleSheet::Cell current)
{
    if (sheetRow < 1 || sheetRow > sheet_.RowCount())
        throw std::out_of_range("the sheet has no such row");
    // Refuse before telling the view that a row is coming.
    sheet_.RequireRoomForRow();
    changeRows(
        sheet_.RowCount() + 1, sheetRow - sheet_.FixedRows(),
        [this, sheetRow, text] { sheet_.InsertValueAt(sheetRow, text); },
        [this, sheetRow] { emit rowInserted(sheetRow); });
    moveCurrentCell(current);
}

void SheetTableModel::EraseValueAt(int sheetRow, SampleSheet::Cell current)
{
    if (sheetRow < 1 || sheetRow >= sheet_.RowCount())
        throw std::out_of_range("the sheet has no such row");
    changeRows(
        sheet_.RowCount() - 1, sheetRow - sheet_.FixedRows(),
        [this, sheetRow] { sheet_.EraseValueAt(sheetRow); },
        [this, sheetRow] { emit rowErased(sheetRow); });
    moveCurrentCell(current);
}

SampleSheet::ReplacedValues SheetTableModel::PasteValues(int sheetRow,
                                                         const std::vector<QByteArray> &texts)
{
    // Refuse, and fail to allocate, before telling the view that rows are
    // coming.
    SampleSheet::PreparedPaste prepared = sheet_.PreparePaste(sheetRow, texts);
    const int end = sheetRow + static_cast<int>(texts.size());
    SampleSheet::ReplacedValues replaced;
    const int rowCountBefore = sheet_.RowCount();
    changeRows(
        std::max(end, rowCountBefore), sheetRow - sheet_.FixedRows(),
        [&] { replaced = sheet_.CommitPaste(std::move(prepared)); },
        [&] { emit rowsReplaced(sheetRow, end - 1, rowCountBefore); });
    ShowRow(sheet_.CurrentCell().row);
    emit currentCellMoved();
    emit valuesPasted();
    return replaced;
}

void SheetTableModel::RestoreValues(const SampleSheet::ReplacedValues &replaced)
{
    // Every old text copied before the view hears of any change.
    SampleSheet::PreparedPaste prepared = sheet_.PrepareRestore(replaced);
    const int rowCountBefore = sheet_.RowCount();
    const int last = replaced.row + static_cast<int>(replaced.texts.size()) - 1;
    changeRows(
        replaced.rowCount, replaced.row - sheet_.FixedRows(),
        [&] { sheet_.CommitRestore(std::move(prepared)); },
        [&] { emit rowsReplaced(replaced.row, last, rowCountBefore); });
    ShowRow(sheet_.CurrentCell().row);
    emit currentCellMoved();
}

void SheetTableModel::SwapValues(SampleSheet::RowTexts &texts)
{
    sheet_.SwapValues(texts);
    if (texts.rows.empty())
        return;
    // One signal spans from the first to the last listed row, unchanged rows between them
    // included, so the list must be in ascending order. With one fixed row, sheet rows 2, 5 and 9
    // are announced as model rows 1 to 8.
    const QModelIndex first = indexOfRow(texts.rows.front());
    const QModelIndex last = indexOfRow(texts.rows.back());
    emit dataChanged(first, last, {Qt::DisplayRole, Qt::EditRole});
}

void SheetTableModel::SwapSheet(SampleSheet &other)
{
    changingRows_ = true;
    beginResetModel();
    std::swap(sheet_, other);
    const int current = sheet_.CurrentCell().row;
    first_ = current - sheet_.FixedRows() < WindowRows ? 0 : windowAround(current);
    endResetModel();
    changingRows_ = false;
    emit currentCellMoved();
}

void SheetTableModel::SetNewEntryRow(std::optional<int> row)
{
    if (row == newEntryRow_)
        return;
    newEntryRow_ = row;
    emit newEntryRowChanged();
}
