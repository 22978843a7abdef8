#pragma once

#include "sheets/SampleSheet.h"

#include <QAbstractTableModel>

// A sample sheet as a Qt table: row 0 is the header row, column 0 the labels.
// Fixed cells (the label column, and the header row while it is fixed) carry
// no item flags, so the view never selects or edits them. Texts cross from
// CP932 to Unicode here, only for the cells on screen.
class SheetTableModel : public QAbstractTableModel
{
public:
    SheetTableModel(SampleSheet &sheet, QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    bool isFixed(const QModelIndex &index) const;
    // True while rows come or go; the view's own moves of its current cell
    // then are not the user's and must not reach the sheet.
    bool changingRows() const { return changingRows_; }
    SampleSheet &sheet() { return sheet_; }
    const SampleSheet &sheet() const { return sheet_; }

    // The row buttons, with the view told what changed.
    void InsertRow();
    void DeleteRow();
    // The sheet's own value operations, with the view told what changed; for
    // giving back a step of the history.
    void SetValue(int row, QByteArrayView text);
    void InsertValueAt(int row, QByteArrayView text);
    void EraseValueAt(int row);
    // Exchanges the sheet's contents with other's (a load, its undoing)
    // inside a model reset.
    void SwapSheet(SampleSheet &other);

private:
    // Tells the view of a row added (or the last one dropped) by op, and of
    // the values from row changedFrom down, which op moved.
    template <typename Op> void addBottomRow(int changedFrom, Op op);
    template <typename Op> void dropBottomRow(int changedFrom, Op op);

    SampleSheet &sheet_;
    bool changingRows_ = false;
};
