#include "app/grid/SheetTableModel.h"

#include "analysis/ValueTextFault.h"
#include "app/grid/TypedText.h"
#include "sheets/SampleSheet.h"
#include "textio/Cp932.h"
#include "textio/ShownText.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

SheetTableModel::SheetTableModel(SampleSheet &sheet, QObject *parent)
    : QAbstractTableModel(parent), sheet_(sheet)
{
    const auto forget = [this] { longFault_.reset(); };
    connect(this, &QAbstractItemModel::dataChanged, this, forget);
    connect(this, &QAbstractItemModel::rowsInserted, this, forget);
    connect(this, &QAbstractItemModel::rowsRemoved, this, forget);
    connect(this, &QAbstractItemModel::modelReset, this, forget);
    connect(this, &QAbstractItemModel::layoutChanged, this, forget);
}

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
    return parent.isValid() ? 0 : sheet_.RowCount() - sheet_.FixedRows();
}

int SheetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 1;
}

QModelIndex SheetTableModel::indexOfRow(int sheetRow) const
{
    return index(sheetRow - sheet_.FixedRows(), 0);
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
        // Row 0 of the header-ordinary state is no observation 計算 reads,
        // and a sheet of one empty row (as at start-up) holds nothing typed
        // yet to be told about.
        const bool unmarked = row < 1 || (sheet_.RowCount() == 2 && sheet_.Value(1).isEmpty());
        const std::optional<ValueTextFault> fault = unmarked ? std::nullopt : longFault(row);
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

QVariant SheetTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return sheet_.HeaderFixed() ? ShownText(sheet_.Value(0)) : QString();
    return FromCp932(sheet_.Cells(0, section + sheet_.FixedRows()));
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
    emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
}

Qt::ItemFlags SheetTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

template <typename Change>
void SheetTableModel::changeRows(int newRowCount, int from, Change change)
{
    const int fixed = sheet_.FixedRows();
    const int before = sheet_.RowCount() - fixed;
    const int after = newRowCount - fixed;
    if (after > before)
        RequireViewRoom({newRowCount});
    changingRows_ = true;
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
        beginResetModel();
        endResetModel();
        changingRows_ = false;
        emit currentCellMoved();
        throw;
    }
    if (after > before)
        endInsertRows();
    else if (after < before)
        endRemoveRows();
    changingRows_ = false;
    const int last = std::min(before, after) - 1;
    if (from <= last)
        emit dataChanged(index(from, 0), index(last, 0), {Qt::DisplayRole, Qt::EditRole});
}

void SheetTableModel::moveCurrentCell(SampleSheet::Cell current)
{
    sheet_.SetCurrentCell(current.col, current.row);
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
    changeRows(sheet_.RowCount() + 1, sheetRow - sheet_.FixedRows(),
               [this, sheetRow, text] { sheet_.InsertValueAt(sheetRow, text); });
    moveCurrentCell(current);
}

void SheetTableModel::EraseValueAt(int sheetRow, SampleSheet::Cell current)
{
    if (sheetRow < 1 || sheetRow >= sheet_.RowCount())
        throw std::out_of_range("the sheet has no such row");
    changeRows(sheet_.RowCount() - 1, sheetRow - sheet_.FixedRows(),
               [this, sheetRow] { sheet_.EraseValueAt(sheetRow); });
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
    changeRows(std::max(end, sheet_.RowCount()), sheetRow - sheet_.FixedRows(),
               [&] { replaced = sheet_.CommitPaste(std::move(prepared)); });
    emit currentCellMoved();
    emit valuesPasted();
    return replaced;
}

void SheetTableModel::RestoreValues(const SampleSheet::ReplacedValues &replaced)
{
    // Every old text copied before the view hears of any change.
    SampleSheet::PreparedPaste prepared = sheet_.PrepareRestore(replaced);
    changeRows(replaced.rowCount, replaced.row - sheet_.FixedRows(),
               [&] { sheet_.CommitRestore(std::move(prepared)); });
    emit currentCellMoved();
}

void SheetTableModel::SwapValues(SampleSheet::RowTexts &texts)
{
    sheet_.SwapValues(texts);
    if (texts.rows.empty())
        return;
    const QModelIndex first = indexOfRow(texts.rows.front());
    const QModelIndex last = indexOfRow(texts.rows.back());
    emit dataChanged(first, last, {Qt::DisplayRole, Qt::EditRole});
}

void SheetTableModel::RequireViewRoom(std::initializer_list<int> newRowCounts)
{
    constexpr size_t BytesPerRow = 2 * 8;
    std::vector<void *> held;
    held.reserve(newRowCounts.size());
    bool had = true;
    for (const int rows : newRowCounts) {
        // Kept in a volatile so that the compiler leaves the allocation in.
        void *volatile block = std::malloc(BytesPerRow * size_t(std::max(rows, 0)) + 1);
        had = had && block;
        held.push_back(static_cast<void *>(block));
    }
    for (void *block : held)
        std::free(block);
    if (!had)
        throw std::bad_alloc();
}

void SheetTableModel::SwapSheet(SampleSheet &other)
{
    if (other.RowCount() > sheet_.RowCount())
        RequireViewRoom({other.RowCount()});
    changingRows_ = true;
    beginResetModel();
    std::swap(sheet_, other);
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
