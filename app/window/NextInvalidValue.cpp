/*
 * Searches the two sheets for the next tinted row, from one QAction shared by the window and both
 * sheets' menus. Go() lays out up to three row spans in search order, tintedRow() scans each, and
 * the first hit ends the search. No position is kept between calls: each search starts from the
 * current cell.
 */
#include "app/window/NextInvalidValue.h"

#include "app/grid/SheetTableModel.h"
#include "app/grid/TStringGrid.h"
#include "app/keys/WindowKeys.h"

#include <QAction>
#include <QApplication>

NextInvalidValue::NextInvalidValue(QWidget &window, TStringGrid &gridX, TStringGrid &gridY,
                                   Status status)
    : QObject(&window), window_(window), gridX_(gridX), gridY_(gridY), status_(std::move(status)),
      go_(new QAction(QStringLiteral("次の無効な値へ"), this))
{
    go_->setShortcuts(KeySequencesOf(WindowCommand::NextInvalid));
    go_->setShortcutContext(Qt::WindowShortcut);
    connect(go_, &QAction::triggered, this, &NextInvalidValue::Go);
    window_.addAction(go_);
    gridX_.AddMenuAction(go_);
    gridY_.AddMenuAction(go_);
}

// Rows below 1 are skipped whatever from says, which leaves 0 free to mean that nothing was found.
int NextInvalidValue::tintedRow(TStringGrid &grid, int from, int to)
{
    // The tint itself tells, so F8 stops where the user sees a mark.
    const SheetTableModel &model = grid.sheetModel();
    for (int row = std::max(from, 1); row < to; ++row)
        if (model.tinted(row))
            return row;
    return 0;
}

void NextInvalidValue::Go()
{
    const QWidget *focus = QApplication::focusWidget();
    const auto within = [focus](const TStringGrid &grid) {
        return focus && (focus == &grid || grid.isAncestorOf(focus));
    };
    const bool inY = within(gridY_);
    TStringGrid &first = inY ? gridY_ : gridX_;
    TStringGrid &other = inY ? gridX_ : gridY_;
    // With no sheet in focus this is 0, so the first span covers all of X and the last one is
    // empty.
    const int current = within(first) ? first.sheet().CurrentCell().row : 0;
    const int firstEnd = first.sheet().RowCount();
    struct Span
    {
        TStringGrid &grid;
        int from;
        int to;
    };
    // The last span includes the current row, so a lone tinted cell is found again. With RowCount
    // 5 and current row 3 in X: X row 4, then Y from row 1, then X rows 1 to 3.
    for (const Span &span :
         {Span{first, current + 1, firstEnd}, Span{other, 1, other.sheet().RowCount()},
          Span{first, 1, current + 1}}) {
        if (const int row = tintedRow(span.grid, span.from, span.to)) {
            span.grid.GoToRow(row);
            return;
        }
    }
    status_(QStringLiteral("無効な値はありません"));
}
