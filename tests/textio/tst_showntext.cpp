/*
 * Checks the shortening of texts for display, for CP932 bytes and for Unicode strings. The cp932
 * rows sit on both sides of the ShownLength limit, and their test also compares the byte and the
 * Unicode form of ShownText with each other. FromCp932Start, which converts at most a given number
 * of characters and reports whether that was the whole text, is tested on its own with small
 * counts.
 */
#include "textio/Cp932.h"
#include "textio/ShownText.h"

#include <QTest>

// What widgets show of a text: whole up to ShownLength characters, else its
// start and the mark, converting only the start; a character is never cut.
class TestShownText : public QObject
{
    Q_OBJECT

private slots:
    void cp932_data()
    {
        const QByteArray a = Cp932("あ");
        const QString mark{QChar(ShownTextMark)};
        QTest::addColumn<QByteArray>("cp932");
        QTest::addColumn<QString>("shown");
        QTest::newRow("short") << QByteArray("12.5") << QStringLiteral("12.5");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("ShownLength characters")
            << QByteArray(ShownLength, '1') << QString(ShownLength, u'1');
        QTest::newRow("one more") << QByteArray(ShownLength + 1, '1')
                                  << QString(ShownLength, u'1') + mark;
        // Twice ShownLength bytes but no mark: the limit counts characters, not bytes.
        QTest::newRow("ShownLength double-byte characters")
            << a.repeated(ShownLength) << QString(ShownLength, u'あ');
        QTest::newRow("one double-byte character more")
            << a.repeated(ShownLength + 1) << QString(ShownLength, u'あ') + mark;
        // ShownLength + 1 characters in all, so the cut falls right after the first double-byte
        // character.
        QTest::newRow("a double-byte character last, the text going on")
            << QByteArray(ShownLength - 1, '1') + a + a
            << QString(ShownLength - 1, u'1') + u'あ' + mark;
        QTest::newRow("bytes that are not CP932, one character each")
            << QByteArray(ShownLength, '\xFF') << QString(ShownLength, QChar::ReplacementCharacter);
        QTest::newRow("200 MB") << QByteArray(200'000'000, '7')
                                << QString(ShownLength, u'7') + mark;
    }

    void cp932()
    {
        QFETCH(QByteArray, cp932);
        QFETCH(QString, shown);
        QCOMPARE(ShownText(cp932), shown);
        // A character takes at most two bytes, so 3 * ShownLength bytes hold at least 1.5 *
        // ShownLength characters: a text that is too long stays too long and keeps its mark. A
        // character split by first() lies beyond the shown part, and min keeps first() within a
        // shorter text.
        QCOMPARE(
            ShownText(FromCp932(cp932.first(std::min<qsizetype>(cp932.size(), 3 * ShownLength)))),
            ShownText(cp932));
    }

    void fromCp932Start_data()
    {
        QTest::addColumn<QByteArray>("cp932");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("whole");
        QTest::newRow("cut") << QByteArray("abc") << 2 << QStringLiteral("ab") << false;
        QTest::newRow("all of it") << QByteArray("abc") << 3 << QStringLiteral("abc") << true;
        QTest::newRow("double-byte, whole") << Cp932("あい") << 2 << QStringLiteral("あい") << true;
        QTest::newRow("double-byte, cut") << Cp932("あい") << 1 << QStringLiteral("あ") << false;
        // The lone lead byte counts as one character, U+FFFD, so two characters use up the text
        // and it is whole.
        QTest::newRow("a lead byte at the end")
            << QByteArray("a\x82") << 2 << QStringLiteral("a\uFFFD") << true;
    }

    void fromCp932Start()
    {
        QFETCH(QByteArray, cp932);
        QFETCH(int, count);
        QFETCH(QString, start);
        QFETCH(bool, whole);
        // Starts as the opposite of the expected value, so a call that never sets it fails.
        bool isWhole = !whole;
        QCOMPARE(FromCp932Start(cp932, count, isWhole), start);
        QCOMPARE(isWhole, whole);
    }

    void unicode()
    {
        const QString mark{QChar(ShownTextMark)};
        QCOMPARE(ShownText(QStringLiteral("abc")), QStringLiteral("abc"));
        QCOMPARE(ShownText(QString(ShownLength, u'x')), QString(ShownLength, u'x'));
        QCOMPARE(ShownText(QString(ShownLength + 1, u'x')), QString(ShownLength, u'x') + mark);
        // Not between the halves of a character beyond U+FFFF.
        const QString emoji = QStringLiteral("\U0001F600");
        // The emoji is two UTF-16 units, making ShownLength + 1. A cut at ShownLength would leave
        // half of it, so the whole character goes and one unit fewer is shown.
        QCOMPARE(ShownText(QString(ShownLength - 1, u'x') + emoji),
                 QString(ShownLength - 1, u'x') + mark);
    }
};

QTEST_APPLESS_MAIN(TestShownText)
#include "tst_showntext.moc"
