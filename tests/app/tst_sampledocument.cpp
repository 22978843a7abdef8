#include "app/document/SampleDocument.h"

#include <QTest>

#include <optional>
#include <vector>

// Which rows of a side took new texts since a revision: what lets the live
// results read only those rows.
class TstSampleDocument : public QObject
{
    Q_OBJECT

private slots:
    void changedRowsSince_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<std::optional<std::vector<int>>>("rows");
        QTest::newRow("nothing") << 0 << std::optional<std::vector<int>>(std::vector<int>{});
        QTest::newRow("two rows typed, one twice")
            << 1 << std::optional<std::vector<int>>(std::vector<int>{2, 4});
        QTest::newRow("a row inserted") << 2 << std::optional<std::vector<int>>();
        QTest::newRow("a row deleted") << 3 << std::optional<std::vector<int>>();
        QTest::newRow("the new-entry row opened") << 4 << std::optional<std::vector<int>>();
        QTest::newRow("the decimal mark") << 5 << std::optional<std::vector<int>>();
        QTest::newRow("the sheet replaced") << 6 << std::optional<std::vector<int>>();
        QTest::newRow("typed, then a row inserted") << 7 << std::optional<std::vector<int>>();
        // A long sheet is held by its model in a window of its rows.
        constexpr int Far = SheetTableModel::WindowRows + 5;
        QTest::newRow("typed far down, the window moved there")
            << 8 << std::optional<std::vector<int>>(std::vector<int>{Far, Far + 1});
        QTest::newRow("a text put where the window is not")
            << 9 << std::optional<std::vector<int>>();
    }

    void changedRowsSince()
    {
        QFETCH(int, change);
        QFETCH(std::optional<std::vector<int>>, rows);
        using Side = SampleDocument::Side;
        SampleDocument document;
        SampleSheet filled = document.sheet(Side::X).WithValues({"1", "2", "3", "4", "5"});
        constexpr int Far = SheetTableModel::WindowRows + 5;
        if (change >= 8)
            filled.SetRowCount(Far + 10);
        SheetTableModel &model = document.model(Side::X);
        model.SwapSheet(filled);
        const uint64_t revision = document.revision(Side::X);
        switch (change) {
        case 1:
            model.SetValue(4, "7");
            model.SetValue(2, "8");
            model.SetValue(4, "9");
            break;
        case 2:
            model.InsertValueAt(2, " ", {1, 2});
            break;
        case 3:
            model.EraseValueAt(2, {1, 2});
            break;
        case 4:
            model.SetNewEntryRow(5);
            break;
        case 5:
            document.SetDecimalMark(',');
            break;
        case 6: {
            SampleSheet other = document.sheet(Side::X).WithValues({"1", "2"});
            model.SwapSheet(other);
            break;
        }
        case 7:
            model.SetValue(3, "7");
            model.InsertValueAt(5, " ", {1, 5});
            break;
        case 8:
            model.SetCurrentRow(Far);
            QVERIFY(model.windowStart() > 1);
            model.setData(model.indexOfRow(Far + 1), QStringLiteral("7"), Qt::EditRole);
            model.SetValue(Far, "8");
            break;
        case 9:
            model.SetValue(Far, "8");
            break;
        }
        QCOMPARE(document.ChangedRowsSince(Side::X, revision), rows);
        // Y is told apart: nothing of it changed.
        QCOMPARE(document.ChangedRowsSince(Side::Y, document.revision(Side::Y)),
                 std::optional<std::vector<int>>(std::vector<int>{}));
    }
};

QTEST_GUILESS_MAIN(TstSampleDocument)
#include "tst_sampledocument.moc"
