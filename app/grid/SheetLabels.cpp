/*
 * Chooses the text drawn for a row label and measures it by the current style; painting and
 * WidthFor both go through shownLabel, so the column is fitted to what it draws.
 */
#include "app/grid/SheetLabels.h"

#include "app/grid/SheetTableModel.h"
#include "textio/Cp932.h"

#include <QStyle>
#include <QStyleOptionHeader>

SheetLabels::SheetLabels(const SheetTableModel &model, QWidget *parent)
    : QHeaderView(Qt::Vertical, parent), model_(model)
{
}

int SheetLabels::WidthFor(int sheetRow, int width) const
{
    return sizeOf(shownLabel(sheetRow, width));
}

void SheetLabels::initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // logicalIndex counts from the window's start, so it is turned into a sheet row first.
    if (model_.windowed())
        option->text = shownLabel(model_.sheetRow(model_.index(logicalIndex, 0)), width());
}

QString SheetLabels::shownLabel(int sheetRow, int width) const
{
    const QString label = FromCp932(model_.sheet().Cells(0, sheetRow));
    // An empty label, as row 0 has, stays empty instead of becoming "0".
    if (!model_.windowed() || label.isEmpty() || sizeOf(label) <= width)
        return label;
    // Returned unmeasured: where even the number is too wide, WidthFor exceeds width and the grid
    // widens the column.
    return QString::number(sheetRow);
}

int SheetLabels::sizeOf(const QString &text) const
{
    QStyleOptionHeader option;
    // Takes the header's font metrics, which the measured width depends on.
    option.initFrom(this);
    option.orientation = Qt::Vertical;
    option.text = text;
    return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this).width();
}
