#include "sheets/PastedColumn.h"

#include "textio/Cp932.h"
#include "textio/SystemErrors.h"

#include <QByteArrayList>
#include <QTest>

// Clipboard texts read as a column of cells.
class TestPastedColumn : public QObject
{
    Q_OBJECT

private slots:
    void splitsLinesAndKeepsFirstFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArrayList>("cells");
        QTest::addColumn<bool>("cutAtTabs");
        QTest::addColumn<bool>("endsWithLineEnd");
        QTest::addColumn<bool>("plainLine");
        QTest::newRow("LF column") << "1.5\n2.5\n3.5\n"
                                   << QByteArrayList{"1.5", "2.5", "3.5"} << false << true << false;
        QTest::newRow("mixed line ends, none last")
            << "1.5\r\n2.5\r3.5" << QByteArrayList{"1.5", "2.5", "3.5"} << false << false << false;
        QTest::newRow("empty line inside")
            << "a\n\nb\n"
            << QByteArrayList{"a", "", "b"} << false << true << false;
        QTest::newRow("CR LF then LF")
            << "a\r\n\nb" << QByteArrayList{"a", "", "b"} << false << false << false;
        QTest::newRow("two CRs are two lines")
            << "\r\r" << QByteArrayList{"", ""} << false << true << false;
        QTest::newRow("LF then CR are two lines")
            << "\n\r" << QByteArrayList{"", ""} << false << true << false;
        QTest::newRow("a line end alone") << "\r\n" << QByteArrayList{""} << false << true << false;
        QTest::newRow("nothing") << "" << QByteArrayList{} << false << false << false;
        QTest::newRow("one plain line")
            << "12.5" << QByteArrayList{"12.5"} << false << false << true;
        QTest::newRow("one line with its end") << "12.5\n"
                                               << QByteArrayList{"12.5"} << false << true << false;
        QTest::newRow("block of columns") << "a\tb\tc\nd\te\n"
                                          << QByteArrayList{"a", "d"} << true << true << false;
        QTest::newRow("one line of columns")
            << "7\t8" << QByteArrayList{"7"} << true << false << false;
        QTest::newRow("empty first field") << "\tx" << QByteArrayList{""} << true << false << false;
        QTest::newRow("Ctrl-Z dropped") << "1\x1A"
                                           "2\n\x1A"
                                        << QByteArrayList{"12"} << false << true << false;
        QTest::newRow("double-byte texts")
            << "Ｘ変数\r\n１２" << QByteArrayList{Cp932("Ｘ変数"), Cp932("１２")} << false << false
            << false;
    }

    void splitsLinesAndKeepsFirstFields()
    {
        QFETCH(QString, text);
        QFETCH(QByteArrayList, cells);
        QFETCH(bool, cutAtTabs);
        QFETCH(bool, endsWithLineEnd);
        QFETCH(bool, plainLine);
        const PastedColumn column = ParsePastedColumn(text);
        QCOMPARE(QByteArrayList(column.cells.begin(), column.cells.end()), cells);
        QCOMPARE(column.cutAtTabs, cutAtTabs);
        QCOMPARE(column.endsWithLineEnd, endsWithLineEnd);
        QCOMPARE(column.isPlainLine(), plainLine);
    }

    void refusesATextCp932CannotHold()
    {
        try {
            ParsePastedColumn(u"1\n\U0001F600\n2");
            QFAIL("no failure");
        } catch (const EEncodingError &failure) {
            QCOMPARE(failure.character(), U'\U0001F600');
        }
    }
};

QTEST_APPLESS_MAIN(TestPastedColumn)
#include "tst_pastedcolumn.moc"
