#pragma once

#include <QObject>

#include <functional>

class QAction;
class QWidget;
class TStringGrid;

// 「次の無効な値へ」 (F8, and an item of each sheet's menu): from the current
// cell of the sheet that has the focus on to the next tinted cell (a text
// 計算 would refuse), through the rest of that sheet, then the other from
// its first row, then the first sheet from its top; without a sheet in
// focus, from row 1 of X. The cell is gone to as a click on it would, its
// text selected. With no tinted cell the status line says so.
//   X "1" "abc", Y "x"; the focus on a button → X row 2; again → Y row 1
class NextInvalidValue : public QObject
{
public:
    using Status = std::function<void(const QString &text)>;
    NextInvalidValue(QWidget &window, TStringGrid &gridX, TStringGrid &gridY, Status status);

    void Go();

private:
    // The first tinted row of grid in from … to − 1, or 0.
    static int tintedRow(TStringGrid &grid, int from, int to);

    QWidget &window_;
    TStringGrid &gridX_;
    TStringGrid &gridY_;
    Status status_;
    QAction *go_;
};
