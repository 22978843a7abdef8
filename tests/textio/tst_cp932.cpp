/*
 * Checks the conversions between Unicode text and CP932 bytes one table row at a time. The _data
 * slots fill the rows and the slot of the matching name fetches them: good text goes both ways,
 * text with no CP932 form must raise EEncodingError, and broken bytes must decode with U+FFFD in
 * their place. The rows share no state, so they can run in any order.
 */
#include "textio/Cp932.h"
#include "textio/SystemErrors.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The crossings between the widgets' Unicode and the CP932 bytes of every
// text, at the characters where CP932 differs from plain Shift_JIS or where
// a wrong table would go unnoticed.
class TestCp932 : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void unencodable_data();
    void unencodable();
    void invalidBytes_data();
    void invalidBytes();
    void fixedText();
};

void TestCp932::roundTrip_data()
{
    QTest::addColumn<QString>("unicode");
    QTest::addColumn<QByteArray>("cp932");
    // Plain Shift_JIS tables give 81 60 as the wave dash U+301C; this row and the next three fail
    // with such a table.
    QTest::newRow("fullwidth tilde U+FF5E") << u"～"_s << QByteArray("\x81\x60");
    QTest::newRow("fullwidth minus U+FF0D") << u"－"_s << QByteArray("\x81\x7C");
    QTest::newRow("fullwidth not U+FFE2") << u"￢"_s << QByteArray("\x81\xCA");
    QTest::newRow("parallel U+2225") << u"∥"_s << QByteArray("\x81\x61");
    QTest::newRow("circled one U+2460 (NEC row 13)") << u"①"_s << QByteArray("\x87\x40");
    // CP932 holds this character twice, at EE EF too, so the encoder must choose FA 40.
    QTest::newRow("small roman one U+2170 (IBM)") << u"ⅰ"_s << QByteArray("\xFA\x40");
    QTest::newRow("taka U+9AD9 (IBM)") << u"髙"_s << QByteArray("\xFB\xFC");
    QTest::newRow("halfwidth katakana a") << u"ｱ"_s << QByteArray("\xB1");
    QTest::newRow("fullwidth backslash U+FF3C") << u"＼"_s << QByteArray("\x81\x5F");
    QTest::newRow("ASCII backslash") << u"\\"_s << QByteArray("\\");
    QTest::newRow("ASCII tilde") << u"~"_s << QByteArray("~");
    QTest::newRow("name with blanks")
        << u" Ｘ変数 a "_s << QByteArray(" \x82\x77\x95\xCF\x90\x94 a ");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestCp932::roundTrip()
{
    QFETCH(QString, unicode);
    QFETCH(QByteArray, cp932);
    QCOMPARE(ToCp932(unicode), cp932);
    QCOMPARE(FromCp932(cp932), unicode);
    QVERIFY(IsValidCp932(cp932));
}

void TestCp932::unencodable_data()
{
    QTest::addColumn<QString>("unicode");
    QTest::addColumn<uint>("character");
    QTest::addColumn<QByteArray>("named");
    // UTF-16 holds the emoji as the pair D83D DE00; the error must name the joined code point, not
    // one half.
    QTest::newRow("emoji outside the BMP") << u"a😀"_s << 0x1F600u << QByteArray("U+1F600");
    QTest::newRow("e acute") << u"caf\u00E9"_s << 0xE9u << QByteArray("U+00E9");
    QTest::newRow("hangul after kanji") << u"変한"_s << 0xD55Cu << QByteArray("U+D55C");
}

void TestCp932::unencodable()
{
    QFETCH(QString, unicode);
    QFETCH(uint, character);
    QFETCH(QByteArray, named);
    try {
        ToCp932(unicode);
        QFAIL("the text was converted");
    } catch (const EEncodingError &error) {
        QCOMPARE(uint(error.character()), character);
        // The code point is written with at least four hex digits, so 0xE9 appears as U+00E9.
        QCOMPARE(error.message(), Cp932("Shift_JIS で表せない文字があります: ") + named);
    }
}

void TestCp932::invalidBytes_data()
{
    QTest::addColumn<QByteArray>("cp932");
    QTest::addColumn<QString>("unicode");
    QTest::newRow("lead byte at the end") << QByteArray("a\x81") << u"a\uFFFD"_s;
    // The literal is split because the b would otherwise be read as a further digit of the hex
    // escape.
    QTest::newRow("FF") << QByteArray("a\xFF"
                                      "b")
                        << u"a\uFFFDb"_s;
    // A blank, 20, lies below the trail bytes, which start at 40, so it stays a character of its
    // own.
    QTest::newRow("lead byte before a blank") << QByteArray("\x81 x") << u"\uFFFD x"_s;
    // 7F is the gap in the trail bytes 40 to FC.
    QTest::newRow("trail byte 7F") << QByteArray("\x81\x7F") << u"\uFFFD\u007F"_s;
    QTest::newRow("80 and A0") << QByteArray("\x80\xA0") << u"\uFFFD\uFFFD"_s;
}

void TestCp932::invalidBytes()
{
    QFETCH(QByteArray, cp932);
    QFETCH(QString, unicode);
    QCOMPARE(FromCp932(cp932), unicode);
    QVERIFY(!IsValidCp932(cp932));
}

void TestCp932::fixedText()
{
    QCOMPARE(Cp932("1番目"), QByteArray("1\x94\xD4\x96\xDA"));
}

QTEST_APPLESS_MAIN(TestCp932)
#include "tst_cp932.moc"
