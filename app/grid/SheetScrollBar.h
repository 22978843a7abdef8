#pragma once

#include <QScrollBar>

class QAbstractScrollArea;
class SheetTableModel;

// The vertical scroll bar of a sheet longer than the rows its view holds
// (SheetTableModel::WindowRows). Laid over the view's own bar, which spans
// the window alone, it stands for the whole sheet: its value is the top row
// shown, counted from the first observation row, and moving it asks for
// that row (scrollRequested). Hidden while the view holds the whole sheet.
//   10^7 rows, window from row 5 000 001, the view's bar at 10 → 5 000 010
class SheetScrollBar : public QScrollBar
{
    Q_OBJECT

public:
    SheetScrollBar(QAbstractScrollArea &view, const SheetTableModel &model);

    // Lays the bar over the view's own and shows where the view is.
    void Sync();

signals:
    void scrollRequested(int top);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractScrollArea &view_;
    const SheetTableModel &model_;
};
