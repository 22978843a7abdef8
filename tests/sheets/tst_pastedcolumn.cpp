/*
 * Checks how a clipboard text becomes a column of CP932 cells, how a name above numbers is
 * recognised, and how a character without a CP932 form is refused. Parsing cuts the text at line
 * ends and the lines at tabs, keeping first and second fields in two lists and just a flag for
 * text further right. Whether the first line is a name is asked afterwards of the parsed result,
 * with the caller supplying the test for a number.
 */
#include "sheets/PastedColumn.h"

#include "analysis/TextToReal.h"

#include "textio/Cp932.h"
#include "textio/SystemErrors.h"

#include <QByteArrayList>
#include <QTest>

// Clipboard texts read as a column of cells.
class TestPastedColumn : public QObject
{
    Q_OBJECT

private slots:
    void splitsLinesAndFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArrayList>("cells");
        QTest::addColumn<QByteArrayList>("seconds");
        QTest::addColumn<bool>("moreColumns");
        QTest::addColumn<bool>("endsWithLineEnd");
        QTest::addColumn<bool>("plainLine");
        // Without a tab anywhere, the list of second fields stays empty instead of holding an
        // empty text per line.
        const QByteArrayList none;
        QTest::newRow("LF column")
            << "1.5\n2.5\n3.5\n"
            << QByteArrayList{"1.5", "2.5", "3.5"} << none << false << true << false;
        // The last line counts as a cell even without a line end.
        QTest::newRow("mixed line ends, none last")
            << "1.5\r\n2.5\r3.5" << QByteArrayList{"1.5", "2.5", "3.5"} << none << false << false
            << false;
        QTest::newRow("empty line inside")
            << "a\n\nb\n"
            << QByteArrayList{"a", "", "b"} << none << false << true << false;
        // CR LF is one line end, so the LF after it closes an empty line.
        QTest::newRow("CR LF then LF")
            << "a\r\n\nb" << QByteArrayList{"a", "", "b"} << none << false << false << false;
        QTest::newRow("two CRs are two lines")
            << "\r\r" << QByteArrayList{"", ""} << none << false << true << false;
        // The two characters join in the order CR LF alone; the other way round they close two
        // lines.
        QTest::newRow("LF then CR are two lines")
            << "\n\r" << QByteArrayList{"", ""} << none << false << true << false;
        QTest::newRow("a line end alone") << "\r\n"
                                          << QByteArrayList{""} << none << false << true << false;
        // An empty text gives no cell at all, whereas the line end alone above gives one empty
        // cell.
        QTest::newRow("nothing") << "" << QByteArrayList{} << none << false << false << false;
        QTest::newRow("one plain line")
            << "12.5" << QByteArrayList{"12.5"} << none << false << false << true;
        // The cell is the same as in the row above, but the line end is enough to make this no
        // plain line.
        QTest::newRow("one line with its end")
            << "12.5\n"
            << QByteArrayList{"12.5"} << none << false << true << false;
        QTest::newRow("block of three columns")
            << "a\tb\tc\nd\te\n"
            << QByteArrayList{"a", "d"} << QByteArrayList{"b", "e"} << true << true << false;
        // The flag reports text that the two lists do not hold, so empty third and fourth fields
        // leave it false.
        QTest::newRow("empty fields past the second lose nothing")
            << "a\tb\t\t\nd\te\t\n"
            << QByteArrayList{"a", "d"} << QByteArrayList{"b", "e"} << false << true << false;
        QTest::newRow("one line of columns")
            << "7\t8" << QByteArrayList{"7"} << QByteArrayList{"8"} << false << false << false;
        QTest::newRow("empty first field")
            << "\tx" << QByteArrayList{""} << QByteArrayList{"x"} << false << false << false;
        // Once one line has a tab, the others get an empty second field, which keeps both lists in
        // step line by line.
        QTest::newRow("lines without a tab have an empty second field")
            << "a\nb\tc\nd\n"
            << QByteArrayList{"a", "b", "d"} << QByteArrayList{"", "c", ""} << false << true
            << false;
        // 1 and 2 close up to "12", and the 1A after the line end starts no further line.
        QTest::newRow("Ctrl-Z dropped") << "1\x1A"
                                           "2\n\x1A"
                                        << QByteArrayList{"12"} << none << false << true << false;
        QTest::newRow("double-byte texts")
            << "Ｘ変数\r\n１２" << QByteArrayList{Cp932("Ｘ変数"), Cp932("１２")} << none << false
            << false << false;
        QTest::newRow("double-byte fields")
            << "体重\t身長\n"
            << QByteArrayList{Cp932("体重")} << QByteArrayList{Cp932("身長")} << false << true
            << false;
    }

    void splitsLinesAndFields()
    {
        QFETCH(QString, text);
        QFETCH(QByteArrayList, cells);
        QFETCH(QByteArrayList, seconds);
        QFETCH(bool, moreColumns);
        QFETCH(bool, endsWithLineEnd);
        QFETCH(bool, plainLine);
        const PastedColumn column = ParsePastedColumn(text);
        QCOMPARE(QByteArrayList(column.cells.begin(), column.cells.end()), cells);
        QCOMPARE(QByteArrayList(column.seconds.begin(), column.seconds.end()), seconds);
        QCOMPARE(column.hasTabs(), !seconds.isEmpty());
        QCOMPARE(column.moreColumns, moreColumns);
        QCOMPARE(column.endsWithLineEnd, endsWithLineEnd);
        QCOMPARE(column.isPlainLine(), plainLine);
    }

    void aFirstLineThatIsNoNumberIsTheName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("name"); // null: none
        QTest::newRow("name above numbers") << "体重\n61.2\n 58 \n" << Cp932("体重");
        // A name needs at least one number below it.
        QTest::newRow("a name alone") << "体重\n" << QByteArray();
        QTest::newRow("a text below") << "体重\n61.2\nx\n" << QByteArray();
        QTest::newRow("an empty line below") << "体重\n61.2\n\n58\n" << QByteArray();
        QTest::newRow("numbers only") << "1\n2\n" << QByteArray();
        QTest::newRow("an empty first line") << "\n1\n" << QByteArray();
        // IsNumberText does not take full-width digits, so this counts as a text below.
        QTest::newRow("full-width digits are no number") << "体重\n１２\n" << QByteArray();
        // The first fields alone, a text above a 1, would pass as name and number; the tabs rule
        // it out.
        QTest::newRow("a block of columns") << "体重\t身長\n1\t2\n" << QByteArray();
    }

    void aFirstLineThatIsNoNumberIsTheName()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, name);
        // The rule for a number comes in as a function, here with a point as the decimal mark.
        const std::optional<QByteArray> header = ParsePastedColumn(text).HeaderLine(
            [](QByteArrayView cell) { return IsNumberText(cell, '.'); });
        QCOMPARE(header.has_value(), !name.isNull());
        if (header)
            QCOMPARE(*header, name);
    }

    void refusesATextCp932CannotHold()
    {
        try {
            // U+1F600 takes two UTF-16 units, a surrogate pair. The failure has to name the whole
            // code point, not one half.
            ParsePastedColumn(u"1\n\U0001F600\n2");
            QFAIL("no failure");
        } catch (const EEncodingError &failure) {
            QCOMPARE(failure.character(), U'\U0001F600');
        }
    }
};

QTEST_APPLESS_MAIN(TestPastedColumn)
#include "tst_pastedcolumn.moc"
