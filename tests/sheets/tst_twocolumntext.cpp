/*
 * Gives TwoColumnText whole files as byte strings and checks the columns and names read from them,
 * then takes one file from disk through LineFile and ColumnLayout. The encoding and the separator
 * are found from the bytes, while the decimal mark is passed in and decides whether a comma may
 * separate fields. Texts come out in CP932, and a character which that encoding cannot hold ends
 * the reading with an EEncodingError. Files are recognised by the extension of their name.
 */
#include "sheets/TwoColumnText.h"

#include "analysis/TextToReal.h"
#include "sheets/ColumnLayout.h"
#include "tests/common/FileBytes.h"
#include "textio/Cp932.h"
#include "textio/LineFile.h"
#include "textio/SystemErrors.h"

#include <QByteArrayList>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArrayList listOf(const std::vector<QByteArray> &texts)
{
    return {texts.begin(), texts.end()};
}

TwoColumns parsed(const QByteArray &bytes, char mark)
{
    // The mark is used twice, for the separators and in the number test, and both must agree:
    // under a comma mark 61,2 is one field and also a number.
    return TwoColumnText::Parse(bytes, mark,
                                [mark](QByteArrayView text) { return IsNumberText(text, mark); });
}

} // namespace

// Two-column text files as spreadsheets export them: their encodings,
// separators, quotes and line ends.
class TestTwoColumnText : public QObject
{
    Q_OBJECT

private slots:
    void readsTheColumns_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<char>("mark");
        QTest::addColumn<QByteArrayList>("x");
        QTest::addColumn<QByteArrayList>("y");
        QTest::addColumn<QByteArray>("nameX"); // null: the name stays
        QTest::addColumn<QByteArray>("nameY");
        QTest::addColumn<bool>("moreColumns");
        const QByteArray none;
        const QByteArray weight = Cp932("体重");
        const QByteArray height = Cp932("身長");
        // Just the header line, in UTF-8; the rows below append their ASCII data lines to it.
        const QByteArray utf8Header = QStringLiteral("体重,身長\r\n").toUtf8();

        QTest::newRow("UTF-8 CSV, CR LF")
            << utf8Header + "61.2,170\r\n58,165\r\n"
            << '.' << QByteArrayList{"61.2", "58"} << QByteArrayList{"170", "165"} << weight
            << height << false;
        // The three bytes of the mark must not end up in the first name, which is expected to be
        // plain 体重.
        QTest::newRow("UTF-8 CSV with a byte-order mark")
            << "\xEF\xBB\xBF" + utf8Header + "61.2,170\r\n"
            << '.' << QByteArrayList{"61.2"} << QByteArrayList{"170"} << weight << height << false;
        // Without a byte-order mark, these bytes have to be told from UTF-8 by their content.
        QTest::newRow("CP932 TSV")
            << Cp932("体重\t身長\r\n61.2\t170\r\n") << '.' << QByteArrayList{"61.2"}
            << QByteArrayList{"170"} << weight << height << false;
        // The full-width space is a text of its own here: it is neither trimmed away nor taken for
        // an empty field.
        QTest::newRow("CP932 texts kept as they are")
            << Cp932("ａ,1\r\n　,2\r\nｂ,3\r\n") << '.'
            << QByteArrayList{Cp932("ａ"), Cp932("　"), Cp932("ｂ")}
            << QByteArrayList{"1", "2", "3"} << none << none << false;
        QTest::newRow("ASCII without a header, LF")
            << QByteArray("1,2\n3,4\n") << '.' << QByteArrayList{"1", "3"}
            << QByteArrayList{"2", "4"} << none << none << false;
        QTest::newRow("lone CRs end lines")
            << QByteArray("1,2\r3,4\r") << '.' << QByteArrayList{"1", "3"}
            << QByteArrayList{"2", "4"} << none << none << false;
        // Blanks beside a separator belong to the field, so the second field is a blank and 2, and
        // the third is 3 and a blank.
        QTest::newRow("no final line end, blanks kept")
            << QByteArray("1, 2\n3 ,4") << '.' << QByteArrayList{"1", "3 "}
            << QByteArrayList{" 2", "4"} << none << none << false;
        QTest::newRow("semicolons under a comma mark")
            << Cp932("体重;身長\r\n61,2;170\r\n") << ',' << QByteArrayList{"61,2"}
            << QByteArrayList{"170"} << weight << height << false;
        // With no tab or semicolon present, each line is a single field and Y stays empty.
        QTest::newRow("a comma mark never separates")
            << QByteArray("1,5\n2,5\n") << ',' << QByteArrayList{"1,5", "2,5"} << QByteArrayList{}
            << none << none << false;
        // The tab outranks the comma, so 1,5 stays whole although the comma is not the decimal
        // mark here.
        QTest::newRow("a tab before a comma")
            << QByteArray("1,5\t2\n") << '.' << QByteArrayList{"1,5"} << QByteArrayList{"2"} << none
            << none << false;
        QTest::newRow("a semicolon before a comma")
            << QByteArray("1,5;2\n") << '.' << QByteArrayList{"1,5"} << QByteArrayList{"2"} << none
            << none << false;
        // Inside quotes a comma is text and a doubled quote stands for one. Neither name is a
        // number, so the first line is taken as the header.
        QTest::newRow("quoted fields")
            << QByteArray("\"a,b\",\"x\"\"y\"\r\n\"1\",2\r\n") << '.' << QByteArrayList{"1"}
            << QByteArrayList{"2"} << QByteArray("a,b") << QByteArray("x\"y") << false;
        // The 3 is left out of both columns, and moreColumns reports that something was left out.
        QTest::newRow("a third column")
            << QByteArray("1,2,3\n4,5\n") << '.' << QByteArrayList{"1", "4"}
            << QByteArrayList{"2", "5"} << none << none << true;
        // Extra separators with nothing behind them do not set moreColumns.
        QTest::newRow("an empty third column loses nothing")
            << QByteArray("1,2,\n4,5,,\n") << '.' << QByteArrayList{"1", "4"}
            << QByteArrayList{"2", "5"} << none << none << false;
        // 男 occurs twice and comes first, so its values 61 and 58 go to X and its label becomes
        // the name; 女 gives Y.
        QTest::newRow("long layout") << QStringLiteral("群,体重\n男,61\n女,51\n男,58\n").toUtf8()
                                     << '.' << QByteArrayList{"61", "58"} << QByteArrayList{"51"}
                                     << Cp932("男") << Cp932("女") << false;
        // The literal is split because a 2 right after \x1A would be read as part of the escape.
        // The byte is dropped, and the 2 behind it is still read.
        QTest::newRow("Ctrl-Z dropped")
            << QByteArray("1,\x1A"
                          "2\n")
            << '.' << QByteArrayList{"1"} << QByteArrayList{"2"} << none << none << false;
        QTest::newRow("empty file")
            << QByteArray() << '.' << QByteArrayList{} << QByteArrayList{} << none << none << false;
    }

    void readsTheColumns()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(char, mark);
        QFETCH(QByteArrayList, x);
        QFETCH(QByteArrayList, y);
        QFETCH(QByteArray, nameX);
        QFETCH(QByteArray, nameY);
        QFETCH(bool, moreColumns);
        const TwoColumns columns = parsed(bytes, mark);
        QCOMPARE(listOf(columns.x), x);
        QCOMPARE(listOf(columns.y), y);
        QCOMPARE(columns.nameX.value_or(QByteArray()), nameX);
        QCOMPARE(columns.nameY.value_or(QByteArray()), nameY);
        // Needed beside the comparison above, because a null and an empty QByteArray compare
        // equal.
        QCOMPARE(columns.nameX.has_value(), !nameX.isNull());
        QCOMPARE(columns.moreColumns, moreColumns);
    }

    void refusesACharacterCp932CannotHold_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<uint>("character");
        // The character lies outside the 16-bit range and must be reported as one code point, not
        // as half of a surrogate pair.
        QTest::newRow("UTF-8") << QStringLiteral("a,1\n\U0001F600,2\n").toUtf8() << uint(0x1F600);
        // The byte-order mark is not the character reported; the é behind it is.
        QTest::newRow("UTF-8 with a mark") << QStringLiteral("\uFEFFé,1\n").toUtf8() << uint(0xE9);
        // Marked as UTF-8, but not: its stray byte reads as U+FFFD.
        QTest::newRow("marked, not UTF-8") << QByteArray("\xEF\xBB\xBF"
                                                         "a,\x90\n")
                                           << uint(0xFFFD);
    }

    void refusesACharacterCp932CannotHold()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(uint, character);
        // The exception is caught by hand because its character is checked too, not just its type.
        try {
            parsed(bytes, '.');
            QFAIL("no failure");
        } catch (const EEncodingError &failure) {
            QCOMPARE(uint(failure.character()), character);
        }
    }

    void knowsTheFilesByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("text");
        QTest::newRow("csv") << "/tmp/a.csv" << true;
        // The case of the extension does not matter.
        QTest::newRow("TSV") << "B.TSV" << true;
        QTest::newRow("Csv") << "体重.Csv" << true;
        QTest::newRow("data file") << "a.dat" << false;
        // The last extension decides, and a name without a dot has none, as the next row shows.
        QTest::newRow("csv inside") << "a.csv.dat" << false;
        QTest::newRow("no dot") << "csv" << false;
    }

    void knowsTheFilesByName()
    {
        QFETCH(QString, name);
        QFETCH(bool, text);
        QCOMPARE(TwoColumnText::IsTextFileName(name), text);
    }

    void readsAFileThroughTheTextFileLayer()
    {
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("in.csv"));
        // The line behind the Ctrl-Z must not be read: LineFile ends the file there, whereas Parse
        // above drops the byte and reads on.
        QVERIFY(WriteFileBytes(name, Cp932("体重,身長\r\n61.2,170\r\n\x1A") + "9,9\r\n"));
        const NumberTest isNumber = [](QByteArrayView text) { return IsNumberText(text, '.'); };
        LineFile file;
        AssignLineFile(file, name);
        // ReadTable opens the file and closes it again; the caller merely assigns the name, and
        // the mode is checked below.
        const TextTable table = TwoColumnText::ReadTable(file, '.');
        const TwoColumns columns = ColumnLayout::Proposed(table, isNumber);
        QCOMPARE(listOf(columns.x), QByteArrayList{"61.2"});
        QCOMPARE(listOf(columns.y), QByteArrayList{"170"});
        QCOMPARE(file.mode(), LineFile::Mode::Closed);

        // The same LineFile is bound to a second name, which it allows once it is closed.
        AssignLineFile(file, dir.filePath(QStringLiteral("missing.csv")));
        try {
            TwoColumnText::ReadTable(file, '.');
            QFAIL("no failure");
        } catch (const EInOutError &failure) {
            // Code 2 is the one for a file that was not found.
            QCOMPARE(failure.code(), 2);
        }
    }
};

QTEST_APPLESS_MAIN(TestTwoColumnText)
#include "tst_twocolumntext.moc"
