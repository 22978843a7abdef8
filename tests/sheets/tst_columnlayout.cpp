/*
 * Runs ColumnLayout over small tables written as tab-separated literals. Of proposes how the
 * columns are to be read and tells whether the user must be asked, Apply turns a choice into two
 * lists of texts, and Notice words the message about what was done. Rows and expected texts are
 * written in UTF-8 and converted to CP932 before the comparison, because the tables hold CP932
 * bytes. The test for missing values and the splitting into lines and fields are checked on their
 * own at the end.
 */
#include "sheets/ColumnLayout.h"

#include "analysis/TextToReal.h"
#include "textio/Cp932.h"

#include <QByteArrayList>
#include <QTest>

namespace {

bool isNumber(QByteArrayView text)
{
    return IsNumberText(text, '.');
}

// Rows written with tabs and LF, in UTF-8 for the test's eyes.
TextTable tableOf(const char *utf8Rows)
{
    return TextTable::OfTabbedLines(Cp932(utf8Rows));
}

QByteArrayList listOf(const std::vector<QByteArray> &texts)
{
    // As a QList, the texts let QCOMPARE name the index at which two lists differ.
    return {texts.begin(), texts.end()};
}

QByteArrayList cp932List(const QStringList &texts)
{
    QByteArrayList list;
    for (const QString &text : texts)
        list << ToCp932(text);
    return list;
}

// The group and value arguments are column indexes counted from 0. Rows labelled levelX go to X
// and those labelled levelY to Y, so exchanging the two labels exchanges the sheets.
ColumnChoice longChoice(bool header, int group, int value, const char *levelX, const char *levelY)
{
    ColumnChoice choice;
    choice.layout = ColumnChoice::Layout::Long;
    choice.header = header;
    choice.group = group;
    choice.value = value;
    choice.levelX = Cp932(levelX);
    choice.levelY = Cp932(levelY);
    return choice;
}

// Leaves layout at its default, so the wide expectations below hold only while that default is the
// wide layout.
ColumnChoice wideChoice(bool header, int x, int y)
{
    ColumnChoice choice;
    choice.header = header;
    choice.x = x;
    choice.y = y;
    return choice;
}

} // namespace

// Needed for addColumn and QFETCH, which store their values by meta type.
Q_DECLARE_METATYPE(ColumnChoice)

// How a block of rows is read for the two sheets: the proposal, when the
// user is asked, and the user's choice applied, missing values left out.
class TestColumnLayout : public QObject
{
    Q_OBJECT

private slots:
    void proposesTheLikelyReading_data()
    {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<ColumnChoice>("proposal");
        QTest::addColumn<QStringList>("x");
        QTest::addColumn<QStringList>("y");
        // Counts rows dropped from a long block. The wide rows expect 0, even where a column ends
        // in an empty field.
        QTest::addColumn<size_t>("missing");

        // The running numbers 1 to 5 are passed over, and columns 1 and 2 become group and value:
        // 1組 collects 512, 498 and 530, 2組 collects 472 and 480.
        QTest::newRow("ID, group, value: the ID is no value")
            << QByteArray("ID\t群\t反応時間\n1\t1組\t512\n2\t2組\t472\n3\t1組\t498\n"
                          "4\t2組\t480\n5\t1組\t530\n")
            << true << longChoice(true, 1, 2, "1組", "2組") << QStringList{"512", "498", "530"}
            << QStringList{"472", "480"} << size_t(0);
        // The codes are numbers themselves, so the block could also be two value columns; the long
        // reading is proposed, but the user is asked.
        QTest::newRow("numeric group codes")
            << QByteArray("group\trt\n1\t512\n1\t530\n2\t472\n2\t480\n") << true
            << longChoice(true, 0, 1, "1", "2") << QStringList{"512", "530"}
            << QStringList{"472", "480"} << size_t(0);
        // Seven rows are counted: NA, an empty value, the 57 without a label, the point, the
        // hyphen, 欠測 and NaN. The row with both fields empty is dropped without being counted.
        QTest::newRow("group and value, missing values left out, unasked")
            << QByteArray("群\t値\nA\t61.2\nB\t55.3\nA\tNA\nB\t\nA\t58\n\t57\n"
                          "B\t.\nA\t-\nB\t欠測\nA\tNaN\n\t\nB\t54.1\n")
            << false << longChoice(true, 0, 1, "A", "B") << QStringList{"61.2", "58"}
            << QStringList{"55.3", "54.1"} << size_t(7);
        // The text abc is neither a number nor a missing value, so it stays in Y, the count stays
        // 0 and the user is not asked.
        QTest::newRow("a value that is no number stays, tinted later")
            << QByteArray("A\t1\nB\tabc\nA\t2\n") << false << longChoice(false, 0, 1, "A", "B")
            << QStringList{"1", "2"} << QStringList{"abc"} << size_t(0);
        // A first row of numbers may be names or data: names are proposed, and the user is asked.
        // The empty field beside 505 just ends Y after two texts.
        QTest::newRow("a header of numbers")
            << QByteArray("2023\t2024\n512\t498\n530\t470\n505\t\n") << true
            << wideChoice(true, 0, 1) << QStringList{"512", "530", "505"}
            << QStringList{"498", "470"} << size_t(0);
        QTest::newRow("two columns of numbers go straight in")
            << QByteArray("1\t2\n2\t4\n3\t6\n") << false << wideChoice(false, 0, 1)
            << QStringList{"1", "2", "3"} << QStringList{"2", "4", "6"} << size_t(0);
        QTest::newRow("a header of names, unasked")
            << QByteArray("体重\t身長\n61.2\t170\n58\t165\n") << false << wideChoice(true, 0, 1)
            << QStringList{"61.2", "58"} << QStringList{"170", "165"} << size_t(0);
        QTest::newRow("ID and two measures: the measures")
            << QByteArray("ID\t前\t後\n1\t5.1\t6.0\n2\t4.8\t5.2\n3\t5.5\t5.9\n") << true
            << wideChoice(true, 1, 2) << QStringList{"5.1", "4.8", "5.5"}
            << QStringList{"6.0", "5.2", "5.9"} << size_t(0);
        // The rows of group c reach neither column, and they are not counted as missing.
        QTest::newRow("three groups: the first two")
            << QByteArray("a\t1\nb\t2\nc\t3\na\t4\nb\t5\nc\t6\n") << true
            << longChoice(false, 0, 1, "a", "b") << QStringList{"1", "4"} << QStringList{"2", "5"}
            << size_t(0);
    }

    void proposesTheLikelyReading()
    {
        QFETCH(QByteArray, rows);
        QFETCH(bool, asked);
        QFETCH(ColumnChoice, proposal);
        QFETCH(QStringList, x);
        QFETCH(QStringList, y);
        QFETCH(size_t, missing);
        const TextTable table = tableOf(rows.constData());
        const ColumnLayout layout = ColumnLayout::Of(table, isNumber);
        QCOMPARE(layout.needsChoice, asked);
        QVERIFY(layout.proposal == proposal);
        // The proposal is applied even where the user would be asked, so each row checks both the
        // guess and what comes of it.
        const TwoColumns columns = ColumnLayout::Apply(table, layout.proposal);
        QCOMPARE(listOf(columns.x), cp932List(x));
        QCOMPARE(listOf(columns.y), cp932List(y));
        QCOMPARE(columns.missingRows, missing);
    }

    // What the user chose instead, as the chooser hands it back.
    void appliesTheUsersChoice_data()
    {
        QTest::addColumn<QByteArray>("rows");
        QTest::addColumn<ColumnChoice>("choice");
        QTest::addColumn<QStringList>("x");
        QTest::addColumn<QStringList>("y");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("notice");
        // The last row has a label but no value. Read long, it is dropped and counted once; read
        // wide, its ID 3 stays in X while Y ends after 472.
        const QByteArray rt("ID\t群\t反応時間\n1\t1組\t512\n2\t2組\t472\n3\t1組\t\n");
        // With the labels exchanged, 472 goes to X and 512 to Y, and the names follow. The title
        // comes from the header of the value column.
        QTest::newRow("groups the other way round")
            << rt << longChoice(true, 1, 2, "2組", "1組") << QStringList{"472"}
            << QStringList{"512"} << QStringList{"2組", "1組"} << "反応時間"
            << "1 行目を名前にしました。3 列のうち 群 と 反応時間 を読み込みました。欠測値 1 "
               "行を除きました。Ctrl+Z で元に戻せます";
        QTest::newRow("two value columns of three")
            << rt << wideChoice(true, 0, 2) << QStringList{"1", "2", "3"}
            << QStringList{"512", "472"} << QStringList{"ID", "反応時間"} << ""
            << "1 行目を名前にしました。3 列のうち ID と 反応時間 を読み込みました。Ctrl+Z "
               "で元に戻せます";
        // Kept as data, 2023 and 2024 lead their columns, no names are brought, and the notice
        // says how the first row was read.
        QTest::newRow("a header of numbers taken as data")
            << QByteArray("2023\t2024\n512\t498\n530\t470\n") << wideChoice(false, 0, 1)
            << QStringList{"2023", "512", "530"} << QStringList{"2024", "498", "470"}
            << QStringList{} << ""
            << "1 行目 2023, 2024 はデータとして読みました。Ctrl+Z で元に戻せます";
        // No row is taken as names, none is dropped and both columns are used, so the notice is
        // empty.
        QTest::newRow("codes read as two value columns")
            << QByteArray("1\t512\n2\t472\n1\t530\n") << wideChoice(false, 0, 1)
            << QStringList{"1", "2", "1"} << QStringList{"512", "472", "530"} << QStringList{} << ""
            << "";
        // The group labels serve as names without a header, but the value column then has no title
        // to give.
        QTest::newRow("groups without a header: no title")
            << QByteArray("A\t512\nB\t472\n") << longChoice(false, 0, 1, "A", "B")
            << QStringList{"512"} << QStringList{"472"} << QStringList{"A", "B"} << ""
            << "";
    }

    void appliesTheUsersChoice()
    {
        QFETCH(QByteArray, rows);
        QFETCH(ColumnChoice, choice);
        QFETCH(QStringList, x);
        QFETCH(QStringList, y);
        QFETCH(QStringList, names);
        QFETCH(QString, title);
        QFETCH(QString, notice);
        const TextTable table = tableOf(rows.constData());
        const TwoColumns columns = ColumnLayout::Apply(table, choice);
        QCOMPARE(listOf(columns.x), cp932List(x));
        QCOMPARE(listOf(columns.y), cp932List(y));
        // A failed check returns here, so nameX is known to hold a value where it is dereferenced
        // below.
        QCOMPARE(columns.nameX.has_value(), !names.isEmpty());
        if (!names.isEmpty())
            QCOMPARE((QByteArrayList{*columns.nameX, *columns.nameY}), cp932List(names));
        QCOMPARE(FromCp932(columns.valueTitle), title);
        QCOMPARE(FromCp932(ColumnLayout::Notice(table, choice, columns)), notice);
    }

    void tellsMissingValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("missing");
        // Blanks around the text do not matter, nor does the case of NA and NaN.
        for (const char *text : {"", "  ", "NA", " NA ", "na", "NaN", "nan", ".", "-", "欠測"})
            QTest::newRow(text) << QString::fromUtf8(text) << true;
        // The whole text must match: -1 and .5 merely begin with a mark that means missing when it
        // stands alone, and 欠 is just part of such a word.
        for (const char *text : {"0", "-1", ".5", "NAN1", "N/A", "欠", "--"})
            QTest::newRow(text) << QString::fromUtf8(text) << false;
    }

    void tellsMissingValues()
    {
        QFETCH(QString, text);
        QFETCH(bool, missing);
        QCOMPARE(ColumnLayout::IsMissing(ToCp932(text)), missing);
    }

    void readsTabbedLines()
    {
        // CR LF, a lone CR and LF each end a line, which gives three rows. The third field of the
        // second row widens the table to three columns, and the shorter rows are filled up with
        // empty texts.
        const TextTable table = TextTable::OfTabbedLines("a\tb\r\n1\t2\t3\r4\n");
        QCOMPARE(table.rowCount(), size_t(3));
        QCOMPARE(listOf(table.columns[0]), (QByteArrayList{"a", "1", "4"}));
        QCOMPARE(listOf(table.columns[1]), (QByteArrayList{"b", "2", ""}));
        QCOMPARE(listOf(table.columns[2]), (QByteArrayList{"", "3", ""}));
    }
};

QTEST_APPLESS_MAIN(TestColumnLayout)
#include "tst_columnlayout.moc"
