/*
 * Runs a table of CP932 byte texts with their decimal marks through FaultOfValueText and
 * TextToReal, and holds the two to the same verdict: a row without a fault has to parse, a row
 * with one has to throw. A second table feeds faults to ValueTextFaultText and compares the
 * Japanese wording, which for the separator and mark faults depends on the mark. The rows share no
 * state, so their order is free.
 */
#include "analysis/TextToReal.h"
#include "analysis/ValueTextFault.h"

#include "textio/Cp932.h"
#include "textio/SystemErrors.h"

#include <QTest>

#include <optional>

// QTest keeps table columns by metatype, so the optional is declared before addColumn and QFETCH
// use it.
Q_DECLARE_METATYPE(std::optional<ValueTextFault>)

namespace {

// Typed, because a row's values must match the column types exactly; a bare std::nullopt would be
// of another type than the column.
constexpr std::optional<ValueTextFault> None;

// The parsed value is thrown away. EConvertError alone counts as a refusal; another exception
// passes through and fails the test.
bool takenByTextToReal(const QByteArray &text, char mark)
{
    try {
        TextToReal(text, mark);
        return true;
    } catch (const EConvertError &) {
        return false;
    }
}

} // namespace

// Why a value text is refused, as a sheet tells it over the cell: exactly
// for the texts 計算 refuses, and the reason the user can act on first.
class TestValueTextFault : public QObject
{
    Q_OBJECT

private slots:
    void faultOfTheText_data()
    {
        using F = ValueTextFault;
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<char>("mark");
        QTest::addColumn<std::optional<ValueTextFault>>("fault");

        QTest::newRow("number") << QByteArray("12.5") << '.' << None;
        QTest::newRow("blanks around") << QByteArray(" -.5 ") << '.' << None;
        // A double ends near 1.8E308, so holding this needs a wider range. This row and 1E4933
        // below put the limit somewhere between them.
        QTest::newRow("huge but held") << QByteArray("1E600") << '.' << None;
        QTest::newRow("comma with mark ','") << QByteArray("1,5") << ',' << None;

        QTest::newRow("empty") << QByteArray() << '.' << std::optional(F::Empty);
        QTest::newRow("inserted row's blank") << QByteArray(" ") << '.' << std::optional(F::Blank);
        QTest::newRow("blanks") << QByteArray("   ") << '.' << std::optional(F::Blank);
        // "１２．５", "１２" with ASCII point, "＋４"
        QTest::newRow("full-width digits and point")
            << QByteArray("\x82\x50\x82\x51\x81\x44\x82\x54") << '.' << std::optional(F::FullWidth);
        QTest::newRow("full-width digits, ASCII point")
            << QByteArray("\x82\x50\x82\x51.5") << '.' << std::optional(F::FullWidth);
        // The literal is split so that the digit 4 does not become part of the hex escape before
        // it.
        QTest::newRow("full-width plus") << QByteArray("\x81\x7B"
                                                       "4")
                                         << '.' << std::optional(F::FullWidth);
        // "−3" (U+2212, which CP932 holds as "－", 81 7C) and "－３"
        QTest::newRow("U+2212 minus, ASCII digit")
            << Cp932("\u22123") << '.' << std::optional(F::FullWidthMinus);
        // The same minus bytes 81 7C as above, but a full-width digit follows, so the wider
        // FullWidth is expected instead of FullWidthMinus.
        QTest::newRow("full-width minus and digit")
            << QByteArray("\x81\x7C\x82\x52") << '.' << std::optional(F::FullWidth);
        QTest::newRow("leading tab") << QByteArray("\t1") << '.' << std::optional(F::WideBlank);
        QTest::newRow("full-width blank") << QByteArray("\x81\x40"
                                                        "1")
                                          << '.' << std::optional(F::WideBlank);
        // A trail byte 81 followed by 40 ('@') is no full-width blank.
        QTest::newRow("trail byte 81 then 40")
            << QByteArray("\x88\x81\x40") << '.' << std::optional(F::NotANumber);
        // Three digits after the comma make it a separator; 1,5 and 3,1416 below have one and
        // four, and count as a wrong decimal mark.
        QTest::newRow("thousands 1,234")
            << QByteArray("1,234") << '.' << std::optional(F::ThousandsSeparator);
        QTest::newRow("thousands -12,345,678.5")
            << QByteArray("-12,345,678.5") << '.' << std::optional(F::ThousandsSeparator);
        // With mark ',' the roles swap: a point before three digits is the separator, while 1.5
        // further down is the wrong mark.
        QTest::newRow("thousands 1.234 with mark ','")
            << QByteArray("1.234") << ',' << std::optional(F::ThousandsSeparator);
        QTest::newRow("thousands 1.234,5 with mark ','")
            << QByteArray("1.234,5") << ',' << std::optional(F::ThousandsSeparator);
        QTest::newRow("thousands 1'000")
            << QByteArray("1'000") << '.' << std::optional(F::ThousandsSeparator);
        QTest::newRow("comma where the mark is '.'")
            << QByteArray("1,5") << '.' << std::optional(F::OtherDecimalMark);
        QTest::newRow("comma, four digits after")
            << QByteArray("3,1416") << '.' << std::optional(F::OtherDecimalMark);
        QTest::newRow("point where the mark is ','")
            << QByteArray("1.5") << ',' << std::optional(F::OtherDecimalMark);
        // Three digits follow the blank, yet the fault is InnerBlank and not ThousandsSeparator.
        QTest::newRow("blank inside 1 000")
            << QByteArray("1 000") << '.' << std::optional(F::InnerBlank);
        QTest::newRow("blank after the sign")
            << QByteArray("- 3") << '.' << std::optional(F::InnerBlank);
        QTest::newRow("overflow 1E4933")
            << QByteArray("1E4933") << '.' << std::optional(F::OutOfRange);
        QTest::newRow("exponent digit left over 1E6000")
            << QByteArray("1E6000") << '.' << std::optional(F::OutOfRange);
        QTest::newRow("word") << QByteArray("abc") << '.' << std::optional(F::NotANumber);
        QTest::newRow("two points") << QByteArray("1.2.3") << '.' << std::optional(F::NotANumber);
        // Groups of one digit are no thousands, and two commas cannot both be a decimal mark, so
        // neither of the comma faults fits.
        QTest::newRow("two commas, no groups")
            << QByteArray("1,2,3") << '.' << std::optional(F::NotANumber);
        // C's strtod would read this row and INF as numbers; TextToReal must refuse both.
        QTest::newRow("hexadecimal") << QByteArray("0x1F") << '.' << std::optional(F::NotANumber);
        QTest::newRow("INF") << QByteArray("INF") << '.' << std::optional(F::NotANumber);
        QTest::newRow("sign alone") << QByteArray("-") << '.' << std::optional(F::NotANumber);
        QTest::newRow("header text") << Cp932("体重") << '.' << std::optional(F::NotANumber);
    }

    // A fault exactly where TextToReal throws, and the one named.
    void faultOfTheText()
    {
        QFETCH(QByteArray, text);
        QFETCH(char, mark);
        QFETCH(std::optional<ValueTextFault>, fault);
        QCOMPARE(FaultOfValueText(text, mark), fault);
        // Ties the two functions together: if TextToReal starts to take or refuse a text against
        // the fault its row names, that row fails here.
        QCOMPARE(takenByTextToReal(text, mark), !fault.has_value());
    }

    // Faults travel as int, so this table needs no metatype for the plain enum; the test casts
    // them back.
    void theTextsSayWhyInJapanese_data()
    {
        using F = ValueTextFault;
        QTest::addColumn<int>("fault");
        QTest::addColumn<char>("mark");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << int(F::Empty) << '.'
                               << QStringLiteral("値が空です。\n計算には数値が要ります。");
        QTest::newRow("full-width")
            << int(F::FullWidth) << '.'
            << QStringLiteral("全角の数字・符号・小数点は数値として読めません。\n"
                              "右クリックの「数字を半角に直す」で半角にできます。");
        QTest::newRow("minus") << int(F::FullWidthMinus) << '.'
                               << QStringLiteral("全角のマイナス「－」は符号として読めません。\n"
                                                 "半角の「-」を使うか、右クリックの"
                                                 "「数字を半角に直す」で直せます。");
        // The mark picks the example: with '.' the text shows 1,234 and 1234.5, with ',' it shows
        // 1.234 and 1234,5.
        QTest::newRow("thousands, mark '.'")
            << int(F::ThousandsSeparator) << '.'
            << QStringLiteral("桁区切り（1,234 の「,」など）は読めません。\n1234.5 のように"
                              "区切らずに書いてください。");
        QTest::newRow("thousands, mark ','")
            << int(F::ThousandsSeparator) << ','
            << QStringLiteral("桁区切り（1.234 の「.」など）は読めません。\n1234,5 のように"
                              "区切らずに書いてください。");
        QTest::newRow("comma, mark '.'")
            << int(F::OtherDecimalMark) << '.'
            << QStringLiteral("小数点は「.」です。\n「,」は小数点として読めません。");
        QTest::newRow("point, mark ','")
            << int(F::OtherDecimalMark) << ','
            << QStringLiteral("小数点は「,」です。\n「.」は小数点として読めません。");
        QTest::newRow("not a number")
            << int(F::NotANumber) << '.' << QStringLiteral("数値として読めません。");
    }

    void theTextsSayWhyInJapanese()
    {
        QFETCH(int, fault);
        QFETCH(char, mark);
        QFETCH(QString, expected);
        // The function gives CP932 bytes; comparing after conversion makes a mismatch readable in
        // the test's output.
        QCOMPARE(FromCp932(ValueTextFaultText(ValueTextFault(fault), mark)), expected);
    }
};

QTEST_APPLESS_MAIN(TestValueTextFault)
#include "tst_valuetextfault.moc"
