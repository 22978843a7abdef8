#include "app/SheetTableModel.h"

#include "app/TypedText.h"
#include "sheets/SampleSheet.h"
#include "textio/Cp932.h"

#include <QGuiApplication>
#include <QPalette>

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
    sheet_.SetValue(index.row(), TypedTextToCp932(value.toString()));
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags SheetTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || isFixed(index))
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void SheetTableModel::InsertRow()
{
    const int before = sheet_.RowCount();
    // Refuse before telling the view that a row is coming.
    sheet_.RequireRoomForRow();
    changingRows_ = true;
    beginInsertRows({}, before, before);
    sheet_.InsertRow();
    endInsertRows();
    changingRows_ = false;
    emit dataChanged(index(0, 1), index(before, 1), {Qt::DisplayRole, Qt::EditRole});
}

void SheetTableModel::DeleteRow()
{
    if (!sheet_.DeleteDropsRow())
        return;
    const int before = sheet_.RowCount();
    changingRows_ = true;
    beginRemoveRows({}, before - 1, before - 1);
    sheet_.DeleteRow();
    endRemoveRows();
    changingRows_ = false;
    emit dataChanged(index(0, 1), index(sheet_.RowCount() - 1, 1), {Qt::DisplayRole, Qt::EditRole});
}

void SheetTableModel::ReplaceSheet(SampleSheet contents)
{
    changingRows_ = true;
    beginResetModel();
    sheet_ = std::move(contents);
    endResetModel();
    changingRows_ = false;
}
