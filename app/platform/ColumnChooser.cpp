/*
 * Lets the user pick which columns of a table hold the two samples, either as two value columns or
 * as a group column with a value column and two of its levels. The constructor fills the widgets
 * from a proposal, and choice() reads them back. Data flows one way: the header box decides the
 * names and the preview, the header box and group column decide the levels, and the state of the
 * widgets decides whether Ok is enabled. So showNames, showLevels and showLayout run in that order
 * whenever something upstream changes.
 */
#include "app/platform/ColumnChooser.h"

#include "sheets/ColumnLayout.h"
#include "textio/Cp932.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Columns past this are left out of the preview, not of the choice.
constexpr int PreviewColumns = 50;
// A field is cut for the preview's cell.
constexpr qsizetype PreviewChars = 80;

// Cuts after decoding, so a two-byte character is never split. A field of 100 characters becomes
// its first 80 and an ellipsis.
QString shown(QByteArrayView cp932)
{
    QString text = FromCp932(cp932);
    if (text.size() > PreviewChars)
        text = text.left(PreviewChars) + QChar(0x2026);
    return text;
}

// Data that is not in the box leaves the current entry as it is, so a proposed level the table
// lacks falls back to the default of showLevels.
void selectData(QComboBox &box, const QByteArray &data)
{
    const int index = box.findData(data);
    if (index >= 0)
        box.setCurrentIndex(index);
}

} // namespace

ColumnChooser::ColumnChooser(const TextTable &table, const ColumnChoice &proposal, QWidget *parent)
    : QDialog(parent), preview(new QTableWidget(this)),
      headerBox(new QCheckBox(QStringLiteral("1 行目は見出し(&H)"), this)),
      wideButton(new QRadioButton(QStringLiteral("二つの値の列(&W)"), this)),
      longButton(new QRadioButton(QStringLiteral("群の列と値の列(&G)"), this)),
      xBox(new QComboBox(this)), yBox(new QComboBox(this)), groupBox(new QComboBox(this)),
      valueBox(new QComboBox(this)), levelXBox(new QComboBox(this)), levelYBox(new QComboBox(this)),
      buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this)),
      table_(table)
{
    setWindowTitle(QStringLiteral("列の選択"));
    preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    preview->setAccessibleName(QStringLiteral("最初の行"));
    preview->setMinimumHeight(180);
    preview->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setMinimumWidth(480);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));

    auto *wide = new QFormLayout;
    wide->addRow(QStringLiteral("X の列(&X)"), xBox);
    wide->addRow(QStringLiteral("Y の列(&Y)"), yBox);
    auto *grouped = new QFormLayout;
    grouped->addRow(QStringLiteral("群の列"), groupBox);
    grouped->addRow(QStringLiteral("値の列(&V)"), valueBox);
    grouped->addRow(QStringLiteral("X の群"), levelXBox);
    grouped->addRow(QStringLiteral("Y の群"), levelYBox);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(preview);
    layout->addWidget(headerBox);
    layout->addWidget(wideButton);
    layout->addLayout(wide);
    layout->addWidget(longButton);
    layout->addLayout(grouped);
    layout->addWidget(buttons);

    // The order matters from here: showNames reads the header box, the column indexes need the
    // filled boxes, showLevels reads the group column, and selectData needs the levels. The
    // signals are connected afterwards, so these steps trigger no refills.
    headerBox->setChecked(proposal.header);
    showNames();
    const bool grouping = proposal.layout == ColumnChoice::Layout::Long;
    (grouping ? longButton : wideButton)->setChecked(true);
    xBox->setCurrentIndex(proposal.x);
    yBox->setCurrentIndex(proposal.y);
    groupBox->setCurrentIndex(proposal.group);
    valueBox->setCurrentIndex(proposal.value);
    showLevels();
    selectData(*levelXBox, proposal.levelX);
    selectData(*levelYBox, proposal.levelY);
    showLayout();

    // Refilling puts the column boxes back to their first entry, so the chosen columns are kept by
    // index and restored. Their names may change, but their positions do not.
    connect(headerBox, &QCheckBox::toggled, this, [this] {
        const int x = xBox->currentIndex(), y = yBox->currentIndex();
        const int group = groupBox->currentIndex(), value = valueBox->currentIndex();
        showNames();
        xBox->setCurrentIndex(x);
        yBox->setCurrentIndex(y);
        groupBox->setCurrentIndex(group);
        valueBox->setCurrentIndex(value);
        // Needed even though restoring the group column can trigger it: with group column 0 the
        // index does not change and no signal comes, yet the first row has just become, or ceased
        // to be, data.
        showLevels();
        showLayout();
    });
    // showLevels fills its boxes with their signals blocked, so the Ok button has to be updated
    // here.
    connect(groupBox, &QComboBox::currentIndexChanged, this, [this] {
        showLevels();
        showLayout();
    });
    // One switch toggles both buttons and so runs showLayout twice; it only reads the current
    // state, and the last run settles it.
    for (QRadioButton *button : {wideButton, longButton})
        connect(button, &QRadioButton::toggled, this, [this] { showLayout(); });
    for (QComboBox *box : {xBox, yBox, valueBox, levelXBox, levelYBox})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { showLayout(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}

// The fields of the layout not chosen are filled too. Levels come from the item data, the full
// bytes, since the visible text may be cut. With nothing selected an index is −1 and a level is
// empty.
ColumnChoice ColumnChooser::choice() const
{
    ColumnChoice choice;
    choice.layout =
        longButton->isChecked() ? ColumnChoice::Layout::Long : ColumnChoice::Layout::Wide;
    choice.header = headerBox->isChecked();
    choice.x = xBox->currentIndex();
    choice.y = yBox->currentIndex();
    choice.group = groupBox->currentIndex();
    choice.value = valueBox->currentIndex();
    choice.levelX = levelXBox->currentData().toByteArray();
    choice.levelY = levelYBox->currentData().toByteArray();
    return choice;
}

void ColumnChooser::showNames()
{
    const bool header = headerBox->isChecked();
    for (QComboBox *box : {xBox, yBox, groupBox, valueBox}) {
        // Without this, clearing and filling the group box would run showLevels on a half-filled
        // list.
        const QSignalBlocker quiet(box);
        box->clear();
        for (size_t column = 0; column < table_.columnCount(); ++column)
            box->addItem(FromCp932(ColumnLayout::ColumnName(table_, header, int(column))));
    }
    showPreview();
}

void ColumnChooser::showPreview()
{
    const bool header = headerBox->isChecked();
    const size_t from = header ? 1 : 0;
    const int columns = int(std::min<size_t>(table_.columnCount(), PreviewColumns));
    // The inner min keeps the unsigned subtraction from wrapping: an empty table with the header
    // box checked gives 0 − 0 rows, not 0 − 1.
    const int rows =
        int(std::min<size_t>(table_.rowCount() - std::min(from, table_.rowCount()), PreviewRows));
    // Drops the old cells and header labels, which is why the labels are set again below.
    preview->clear();
    preview->setColumnCount(columns);
    preview->setRowCount(rows);
    QStringList names;
    for (int column = 0; column < columns; ++column)
        names << FromCp932(ColumnLayout::ColumnName(table_, header, column));
    preview->setHorizontalHeaderLabels(names);
    // With a header, preview row 0 is table row 1. The preview takes ownership of the items.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            preview->setItem(
                row, column,
                new QTableWidgetItem(shown(table_.field(size_t(column), from + size_t(row)))));
}

void ColumnChooser::showLevels()
{
    const std::vector<QByteArray> levels =
        ColumnLayout::LevelsOf(table_, headerBox->isChecked(), groupBox->currentIndex(), MaxLevels);
    for (QComboBox *box : {levelXBox, levelYBox}) {
        const QSignalBlocker quiet(box);
        box->clear();
        // Two levels alike in their first 80 characters look the same here but stay distinct in
        // their data.
        for (const QByteArray &level : levels)
            box->addItem(shown(level), level);
    }
    // X stays on the first level and Y starts on the second, so that the two differ. With a single
    // level both show it, and showLayout keeps Ok off.
    levelYBox->setCurrentIndex(levels.size() > 1 ? 1 : 0);
}

void ColumnChooser::showLayout()
{
    const bool grouping = longButton->isChecked();
    for (QComboBox *box : {xBox, yBox})
        box->setEnabled(!grouping);
    for (QComboBox *box : {groupBox, valueBox, levelXBox, levelYBox})
        box->setEnabled(grouping);
    // Ok needs two different sources: X and Y both on column 0 turn it off, and so does a group
    // column that is also the value column, fewer than two levels, or the same level twice. A
    // table without columns leaves the indexes equal at −1, so Ok is off there as well.
    const bool sound = grouping ? groupBox->currentIndex() != valueBox->currentIndex() &&
                                      levelXBox->count() > 1 &&
                                      levelXBox->currentIndex() != levelYBox->currentIndex()
                                : xBox->currentIndex() != yBox->currentIndex();
    buttons->button(QDialogButtonBox::Ok)->setEnabled(sound);
}
