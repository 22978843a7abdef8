/*
 * Drives the dialog for choosing columns through its own boxes and buttons, and checks the choice
 * it would give back. Each test builds the same small table and the same proposal, opens a chooser
 * on them and looks at or changes its widgets. The effects on other boxes, the preview and the OK
 * button are read straight after a change, with no event loop in between, so the chooser has to
 * update them while the change is being made.
 */
#include "app/platform/ColumnChooser.h"

#include "sheets/ColumnLayout.h"
#include "textio/Cp932.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Row 3 has no time and 3組 comes only once, so the table has a gap among its values and a third
// group beyond the two the proposal names.
TextTable reactionTimes()
{
    return TextTable::OfTabbedLines(
        Cp932("ID\t群\t反応時間\n1\t1組\t512\n2\t2組\t472\n3\t1組\t\n4\t3組\t480\n"));
}

ColumnChoice groupsProposal()
{
    // Column numbers count from 0: group 1 is 群 and value 2 is 反応時間.
    ColumnChoice choice;
    choice.layout = ColumnChoice::Layout::Long;
    choice.header = true;
    choice.group = 1;
    choice.value = 2;
    choice.levelX = Cp932("1組");
    choice.levelY = Cp932("2組");
    return choice;
}

QStringList itemsOf(const QComboBox &box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}

} // namespace

// The column chooser's own widgets: set to the proposal, the header's
// names and groups following the header box, a choice that names a
// column twice refused.
class TstColumnChooserWidgets : public QObject
{
    Q_OBJECT

private slots:
    void opensAtTheProposal()
    {
        const TextTable table = reactionTimes();
        ColumnChooser chooser(table, groupsProposal(), nullptr);
        QVERIFY(chooser.choice() == groupsProposal());
        QVERIFY(chooser.buttons->button(QDialogButtonBox::Ok)->isDefault());
        QVERIFY(chooser.buttons->button(QDialogButtonBox::Ok)->isEnabled());
        QCOMPARE(itemsOf(*chooser.valueBox), (QStringList{"ID", "群", "反応時間"}));
        QCOMPARE(itemsOf(*chooser.levelXBox), (QStringList{"1組", "2組", "3組"}));
        QCOMPARE(chooser.preview->rowCount(), 4);
        QCOMPARE(chooser.preview->item(0, 2)->text(), QStringLiteral("512"));
        // The proposal is the long layout, so the X column box, which the wide layout uses, is
        // off.
        QVERIFY(!chooser.xBox->isEnabled());
        chooser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chooser));
        // Return on a dialog clicks its default button, here OK.
        QTest::keyClick(&chooser, Qt::Key_Return);
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
    }

    void theHeaderBoxRenamesAndRereads()
    {
        const TextTable table = reactionTimes();
        ColumnChooser chooser(table, groupsProposal(), nullptr);
        chooser.headerBox->setChecked(false);
        QCOMPARE(itemsOf(*chooser.groupBox), (QStringList{"列 1", "列 2", "列 3"}));
        QCOMPARE(chooser.groupBox->currentIndex(), 1);
        // With the header off, its line is an ordinary row: 群 becomes the first group and the
        // preview grows from 4 rows to 5.
        QCOMPARE(itemsOf(*chooser.levelXBox), (QStringList{"群", "1組", "2組", "3組"}));
        QCOMPARE(chooser.preview->rowCount(), 5);
        QVERIFY(!chooser.choice().header);
    }

    void aColumnNamedTwiceIsRefused()
    {
        const TextTable table = reactionTimes();
        ColumnChooser chooser(table, groupsProposal(), nullptr);
        QPushButton *ok = chooser.buttons->button(QDialogButtonBox::Ok);
        // Index 0 is 1組, which X already holds; index 2 below is 3組, which is free.
        chooser.levelYBox->setCurrentIndex(0);
        QVERIFY(!ok->isEnabled());
        chooser.levelYBox->setCurrentIndex(2);
        QVERIFY(ok->isEnabled());
        QCOMPARE(chooser.choice().levelY, Cp932("3組"));
        chooser.wideButton->setChecked(true);
        chooser.xBox->setCurrentIndex(2);
        chooser.yBox->setCurrentIndex(2);
        QVERIFY(!ok->isEnabled());
        chooser.yBox->setCurrentIndex(0);
        QVERIFY(ok->isEnabled());
        QCOMPARE(chooser.choice().layout, ColumnChoice::Layout::Wide);
        QCOMPARE(chooser.choice().x, 2);
        QCOMPARE(chooser.choice().y, 0);
    }
};

QTEST_MAIN(TstColumnChooserWidgets)
#include "tst_columnchooserwidgets.moc"
