#pragma once

#include "sheets/SampleSheet.h"

#include <QTableView>

class CellEditorDelegate;
class SheetTableModel;

// A sample sheet on screen: a two-column grid whose label column and fixed
// header row take no input. While it has the focus the current value cell is
// open for typing; Tab leaves the grid for the next control.
class TStringGrid : public QTableView
{
public:
    TStringGrid(SheetTableModel &model, QWidget *parent);

    // The row buttons and a load, each followed by putting the view's
    // current cell where the sheet has it.
    void InsertRow();
    void DeleteRow();
    void ReplaceSheet(SampleSheet contents);

    // Puts the view's current cell where the sheet has it, after an operation
    // that moved it or changed the rows under an open typing box.
    void SyncFromSheet();

protected:
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openTypingBox();
    void leaveByTab(bool forward);

    SheetTableModel &model_;
    CellEditorDelegate *delegate_;
};
