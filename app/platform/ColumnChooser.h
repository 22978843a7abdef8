#pragma once

#include "sheets/ColumnChoice.h"
#include "sheets/TextTable.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QRadioButton;
class QTableWidget;

// The column chooser 「列の選択」: a preview of the first rows of a table,
// whether its first row is a header, and the layout: two value columns (X
// and Y), or a group column and a value column with the groups that go to X
// and to Y. It opens set to a proposal, OK the default button, so Return
// takes it; OK is refused while the choice names one column twice or one
// group for both sheets.
//   proposal {Long, header, group 1, value 2, "1組", "2組"}, Return → the same
class ColumnChooser : public QDialog
{
public:
    ColumnChooser(const TextTable &table, const ColumnChoice &proposal, QWidget *parent);

    ColumnChoice choice() const;

    QTableWidget *preview;
    QCheckBox *headerBox;
    QRadioButton *wideButton;
    QRadioButton *longButton;
    QComboBox *xBox;
    QComboBox *yBox;
    QComboBox *groupBox;
    QComboBox *valueBox;
    QComboBox *levelXBox;
    QComboBox *levelYBox;
    QDialogButtonBox *buttons;

    // The most groups offered, and the rows previewed.
    static constexpr size_t MaxLevels = 100;
    static constexpr int PreviewRows = 8;

private:
    void showNames();
    void showPreview();
    void showLevels();
    void showLayout();

    const TextTable &table_;
};
