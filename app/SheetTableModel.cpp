/*
 * Presents a sheet to Qt views and wraps each change in the notices a view needs. Inserting or
 * deleting shifts values between rows, yet the view is told only that the bottom row comes or
 * goes, and then that the shifted values changed. changingRows_ is raised meanwhile, so the view's
 * own moves of its current cell can be told from the user's.
 */
#include "app/SheetTableModel.h"

#include "app/TypedText.h"
#include "sheets/SampleSheet.h"
#include "textio/Cp932.h"

#include <QGuiApplication>
#include <QPalette>

#include <stdexcept>
#include <utility>

SheetTableModel::SheetTableModel(SampleSheet &sheet, QObject *parent)
    : QAbstractTableModel(parent), sheet_(sheet)
{
}

int SheetTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : sheet_.RowCount();
}

int SheetTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

bool SheetTableModel::isFixed(const QModelIndex &index) const
{
    return index.column() == 0 || index.row() < sheet_.FixedRows();
}

QVariant SheetTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return FromCp932(sheet_.Cells(index.column(), index.row()));
    case Qt::BackgroundRole:
        if (isFixed(index))
            return QGuiApplication::palette().button();
        return {};
    default:
        return {};
    }
}

bool SheetTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || isFixed(index))
        return false;
    SetValue(index.row(), TypedTextToCp932(value.toString()));
    return true;
}

Qt::ItemFlags SheetTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || isFixed(index))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// op must add exactly one row. With 5 rows and changedFrom 2, row 5 is announced, op runs, and
// rows 2 to 5 are reported changed.
template <typename Op> void SheetTableModel::addBottomRow(int changedFrom, Op op)
{
    const int before = sheet_.RowCount();
    // Refuse before telling the view that a row is coming.
    sheet_.RequireRoomForRow();
    changingRows_ = true;
    beginInsertRows({}, before, before);
    op();
    endInsertRows();
    changingRows_ = false;
    emit dataChanged(index(changedFrom, 1), index(before, 1), {Qt::DisplayRole, Qt::EditRole});
}

// op must drop exactly one row. With 5 rows and changedFrom 2, row 4 is announced as going and
// rows 2 to 3 are reported; with changedFrom 4 no value is left to report.
template <typename Op> void SheetTableModel::dropBottomRow(int changedFrom, Op op)
{
    const int before = sheet_.RowCount();
    changingRows_ = true;
    beginRemoveRows({}, before - 1, before - 1);
    op();
    endRemoveRows();
    changingRows_ = false;
    if (changedFrom < sheet_.RowCount())
        emit dataChanged(index(changedFrom, 1), index(sheet_.RowCount() - 1, 1),
                         {Qt::DisplayRole, Qt::EditRole});
}

void SheetTableModel::InsertRow()
{
    addBottomRow(sheet_.InsertionRow(), [this] { sheet_.InsertRow(); });
}

void SheetTableModel::DeleteRow()
{
    // Asked first because dropBottomRow announces a removal before op runs, which would be false
    // for a delete that drops no row.
    if (!sheet_.DeleteDropsRow())
        return;
    dropBottomRow(sheet_.SelectedRow(), [this] { sheet_.DeleteRow(); });
}

void SheetTableModel::SetValue(int row, QByteArrayView text)
{
    sheet_.SetValue(row, text);
    emit dataChanged(index(row, 1), index(row, 1), {Qt::DisplayRole, Qt::EditRole});
}

void SheetTableModel::InsertValueAt(int row, QByteArrayView text)
{
    // Row 0 is the header. A row equal to RowCount() is accepted and puts the value below the last
    // one; EraseValueAt needs an existing row and stops one short.
    if (row < 1 || row > sheet_.RowCount())
        throw std::out_of_range("the sheet has no such row");
    addBottomRow(row, [this, row, text] { sheet_.InsertValueAt(row, text); });
}

void SheetTableModel::EraseValueAt(int row)
{
    if (row < 1 || row >= sheet_.RowCount())
        throw std::out_of_range("the sheet has no such row");
    dropBottomRow(row, [this, row] { sheet_.EraseValueAt(row); });
}

void SheetTableModel::SwapSheet(SampleSheet &other)
{
    changingRows_ = true;
    beginResetModel();
    // sheet_ is a reference, so the contents change places while the model stays bound to the same
    // object; other leaves with the former contents.
    std::swap(sheet_, other);
    endResetModel();
    changingRows_ = false;
}
