/*
 * Checks the conversion of full-width digits, signs, point and comma to ASCII, first on single
 * CP932 byte strings and then on the cells of a sheet. In the string tests the difficulty is
 * knowing where a character starts, since a byte that looks like a lead may be the trail of the
 * character before it. In the sheet tests the changed rows are collected first and swapped in
 * afterwards. The swap leaves the old texts in the same object, which is what makes a second swap
 * an undo.
 */
#include "sheets/HalfWidthDigits.h"
#include "sheets/SampleSheet.h"
#include "tests/common/SheetValues.h"

#include <QByteArrayList>
#include <QTest>

#include <stdexcept>
#include <vector>

// The full-width characters of numbers turned to ASCII in CP932 texts, and
// a sheet's changed cells found and swapped in.
class TestHalfWidthDigits : public QObject
{
    Q_OBJECT

private slots:
    void convertsTheCharactersOfNumbers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("expected");
        // Bytes as CP932 has them: "０" is 82 4F, "９" 82 58, "＋" 81 7B,
        // "－" (and U+2212 "−") 81 7C, "．" 81 44, "，" 81 43.
        QTest::newRow("digits and point １２．５")
            << QByteArray("\x82\x50\x82\x51\x81\x44\x82\x54") << QByteArray("12.5");
        // The trail bytes 4F to 58 run in step with ASCII 30 to 39, all in hex.
        QTest::newRow("every digit ０…９")
            << QByteArray("\x82\x4F\x82\x50\x82\x51\x82\x52\x82\x53\x82\x54\x82\x55\x82\x56"
                          "\x82\x57\x82\x58")
            << QByteArray("0123456789");
        QTest::newRow("minus －３") << QByteArray("\x81\x7C\x82\x52") << QByteArray("-3");
        // The literal is cut after \x7C because a hex escape takes in the hex digits that follow
        // it; \x7C3 would be a single escape.
        QTest::newRow("minus then ASCII, −3") << QByteArray("\x81\x7C"
                                                            "3")
                                              << QByteArray("-3");
        QTest::newRow("plus and comma ＋１，５")
            << QByteArray("\x81\x7B\x82\x50\x81\x43\x82\x54") << QByteArray("+1,5");
        QTest::newRow("mixed with ASCII and blanks")
            << QByteArray(" 1\x82\x51.5 ") << QByteArray(" 12.5 ");
        // Around them, other characters stay as they are.
        QTest::newRow("name Ｘ変数")
            << QByteArray("\x82\x77\x95\xCF\x90\x94") << QByteArray("\x82\x77\x95\xCF\x90\x94");
        // 82 64 shares its lead byte with the digits, so the trail byte has to be checked as well.
        QTest::newRow("full-width letter Ｅ stays") << QByteArray("\x82\x50\x82\x64\x82\x52")
                                                    << QByteArray("1\x82\x64"
                                                                  "3");
        QTest::newRow("full-width blank stays") << QByteArray("\x81\x40\x82\x50")
                                                << QByteArray("\x81\x40"
                                                              "1");
        // A trail byte is never the start of a character: "モ" is 83 82, so
        // "モ" then "O" holds 82 4F across two characters, which is no "０".
        QTest::newRow("trail byte 82 before O")
            << QByteArray("\x83\x82O") << QByteArray("\x83\x82O");
        // "ア" is 83 41; its trail byte 41 is no 'A' of a "８" lead either.
        QTest::newRow("katakana then ８") << QByteArray("\x83\x41\x82\x57")
                                          << QByteArray("\x83\x41"
                                                        "8");
        // B1 is a whole character. Taken as a lead, it would swallow the 82 and leave 4F, a plain
        // O.
        QTest::newRow("half-width katakana ｱ then ０") << QByteArray("\xB1\x82\x4F")
                                                       << QByteArray("\xB1"
                                                                     "0");
        // The lead byte has no trail to pair with, so it is kept and nothing past the end may be
        // read.
        QTest::newRow("lead byte alone at the end") << QByteArray("1\x82") << QByteArray("1\x82");
        // FF passes through as one byte, and conversion resumes with the pair 82 50 after it.
        QTest::newRow("bytes that are not CP932") << QByteArray("a\xFF\x82\x50")
                                                  << QByteArray("a\xFF"
                                                                "1");
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }

    void convertsTheCharactersOfNumbers()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, expected);
        QCOMPARE(HalfWidthDigits(text), expected);
        // The yes-or-no answer has to agree with the conversion: true exactly when the converted
        // text differs.
        QCOMPARE(HasFullWidthDigits(text), expected != text);
    }

    void tellsWhichCharactersItPutsIn()
    {
        // The result holds the ASCII characters that replace full-width ones, in text order. The 2
        // was ASCII already, so it is left out.
        QCOMPARE(FullWidthDigitsOf(QByteArray("\x81\x7C\x82\x50"
                                              "2")),
                 QByteArray("-1"));
        QCOMPARE(FullWidthDigitsOf(QByteArray("\x81\x7C"
                                              "12")),
                 QByteArray("-"));
        QCOMPARE(FullWidthDigitsOf(QByteArray("12")), QByteArray());
    }

    // The changed cells alone, and a swap that a second swap undoes.
    void aSheetsChangedCellsAreSwappedInAndBack()
    {
        SampleSheet sheet("   X  =");
        const QByteArrayList before{"\x82\x50\x82\x51\x81\x44\x82\x54", "3",
                                    "\x81\x7C"
                                    "1",
                                    "abc"};
        // One row more than there are values, for the header in row 0.
        sheet.SetRowCount(before.size() + 1);
        for (int row = 1; row <= before.size(); ++row)
            sheet.SetValue(row, before[row - 1]);
        sheet.SetCurrentCell(1, 2);

        // Rows 2 and 4 hold nothing full-width, so they are not listed.
        SampleSheet::RowTexts changes = HalfWidthChanges(sheet);
        QCOMPARE(changes.rows, (std::vector<int>{1, 3}));
        QCOMPARE(changes.texts, (std::vector<QByteArray>{"12.5", "-1"}));

        sheet.SwapValues(changes);
        QCOMPARE(SheetValues(sheet), (QByteArrayList{"12.5", "3", "-1", "abc"}));
        // After the swap the object holds the former texts of rows 1 and 3, ready for the second
        // swap below.
        QCOMPARE(changes.texts, (std::vector<QByteArray>{before[0], before[2]}));
        QCOMPARE(sheet.CurrentCell().row, 2);
        QVERIFY(HalfWidthChanges(sheet).rows.empty());

        sheet.SwapValues(changes);
        QCOMPARE(SheetValues(sheet), before);
    }

    void theHeaderOrdinaryRowIsAValueCell()
    {
        SampleSheet sheet("   X  =");
        // A row count of 1 turns the header into an ordinary cell, so row 0 has to be searched
        // like a value.
        sheet.SetRowCount(1);
        sheet.SetValue(0, "\x82\x58");
        const SampleSheet::RowTexts changes = HalfWidthChanges(sheet);
        QCOMPARE(changes.rows, std::vector<int>{0});
        QCOMPARE(changes.texts, std::vector<QByteArray>{"9"});
    }

    void aSwapWithARowTheSheetLacksChangesNothing()
    {
        SampleSheet sheet("   X  =");
        sheet.SetValue(1, "a");
        // A new sheet has rows 0 and 1, so row 1 exists and row 2 does not. The rows have to be
        // checked before the first write, or row 1 would be left holding "x".
        SampleSheet::RowTexts changes{{1, 2}, {"x", "y"}};
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, sheet.SwapValues(changes));
        QCOMPARE(SheetValues(sheet), QByteArrayList{"a"});
    }
};

QTEST_APPLESS_MAIN(TestHalfWidthDigits)
#include "tst_halfwidthdigits.moc"
