#pragma once

#include <QHeaderView>
#include <QString>

class SheetTableModel;

// The label column of a sheet: the model's labels ("12番目"), except on a
// sheet longer than the rows the view holds, where a label the column
// cannot show whole is shown as its row number alone, so that far down the
// column needs little more room than its width and the values keep theirs.
// Those who read the labels (tests, assistive technology) still get the
// model's.
//   3 000 000 rows, 64 px: "8番目" as it is; "2999999番目" shown "2999999"
class SheetLabels : public QHeaderView
{
public:
    SheetLabels(const SheetTableModel &model, QWidget *parent);

    // The width the label of sheetRow needs, shown in a column of `width`:
    // no more than width where it fits.
    //   long sheet, 64: row 8 → 64 or less; row 2 999 999 → "2999999"'s
    int WidthFor(int sheetRow, int width) const;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader *option, int logicalIndex) const override;

private:
    QString shownLabel(int sheetRow, int width) const;
    // As the header sizes a section by its text.
    int sizeOf(const QString &text) const;

    const SheetTableModel &model_;
};
