/*
 * Checks, in process, how text is converted to a terminal's codeset and how the environment
 * decides whether messages are Japanese. The two conversion tests differ in their input, CP932 or
 * UTF-8, and compare the resulting bytes exactly. The language test sets three environment
 * variables for each row before it asks.
 */
#include "app/cli/TerminalText.h"
#include "textio/Cp932.h"

#include <QTest>

// The crossing from the calculator's CP932 texts to the user's terminal.
class TstTerminalText : public QObject
{
    Q_OBJECT

private slots:
    void toTerminalText_data()
    {
        QTest::addColumn<QByteArray>("cp932");
        QTest::addColumn<QByteArray>("codeset");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("UTF-8") << Cp932("ファイル.") << QByteArray("UTF-8")
                               << QByteArray("ファイル.");
        // The codeset name is accepted in lower case and without its hyphen.
        QTest::newRow("utf8 spelt small") << Cp932("０") << QByteArray("utf8") << QByteArray("０");
        // EUC-JP: フ A5D5, ァ A5A1, イ A5A4, ル A5EB.
        QTest::newRow("EUC-JP") << Cp932("ファイル") << QByteArray("EUC-JP")
                                << QByteArray("\xA5\xD5\xA5\xA1\xA5\xA4\xA5\xEB");
        // ASCII passes through and each kana becomes one question mark. The count goes by
        // character: kana take two bytes in CP932, so replacing bytes would give four marks.
        QTest::newRow("Latin-1 cannot hold kana")
            << Cp932("x[1]ファ") << QByteArray("ISO-8859-1") << QByteArray("x[1]??");
        // A codeset that cannot be used still yields text, not an error or an empty result.
        QTest::newRow("an unknown codeset gives UTF-8")
            << Cp932("ル") << QByteArray("NO-SUCH-CODESET") << QByteArray("ル");
    }

    void toTerminalText()
    {
        QFETCH(QByteArray, cp932);
        QFETCH(QByteArray, codeset);
        QFETCH(QByteArray, expected);
        QCOMPARE(ToTerminalText(cp932, codeset), expected);
    }

    void utf8ToTerminalText_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::addColumn<QByteArray>("codeset");
        QTest::addColumn<QByteArray>("expected");
        // The em dash is what the summary prints for an undefined figure, so it has to survive
        // here unchanged.
        QTest::newRow("UTF-8 keeps the dash")
            << QByteArray("分散 = —") << QByteArray("UTF-8") << QByteArray("分散 = —");
        // 分 CA AC, 散 BB B6; EUC-JP holds no em dash, iconv spells it "--".
        QTest::newRow("EUC-JP") << QByteArray("分散 = —") << QByteArray("EUC-JP")
                                << QByteArray("\xCA\xAC\xBB\xB6 = --");
    }

    void utf8ToTerminalText()
    {
        QFETCH(QByteArray, utf8);
        QFETCH(QByteArray, codeset);
        QFETCH(QByteArray, expected);
        QCOMPARE(Utf8ToTerminalText(utf8, codeset), expected);
    }

    // An empty value stands for a variable that is not set. The rows cover the order LC_ALL,
    // LC_MESSAGES, LANG, where the first one set decides.
    void japaneseMessages_data()
    {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcMessages");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<bool>("japanese");
        QTest::newRow("LANG ja_JP.UTF-8")
            << QByteArray() << QByteArray() << QByteArray("ja_JP.UTF-8") << true;
        QTest::newRow("LANG ja") << QByteArray() << QByteArray() << QByteArray("ja") << true;
        QTest::newRow("LC_ALL goes first")
            << QByteArray("C.UTF-8") << QByteArray() << QByteArray("ja_JP.UTF-8") << false;
        QTest::newRow("LC_MESSAGES before LANG")
            << QByteArray() << QByteArray("ja_JP.eucJP") << QByteArray("en_US.UTF-8") << true;
        // Matching the prefix "ja" is not enough: the language code has to end there, as in "ja"
        // or "ja_JP".
        QTest::newRow("Javanese is not Japanese")
            << QByteArray() << QByteArray() << QByteArray("jav_ID") << false;
        QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << false;
    }

    void japaneseMessages()
    {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcMessages);
        QFETCH(QByteArray, lang);
        QFETCH(bool, japanese);
        // Unsetting matters as much as setting, since the process keeps values from the previous
        // row and from the shell that started it.
        auto set = [](const char *name, const QByteArray &value) {
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value);
        };
        set("LC_ALL", lcAll);
        set("LC_MESSAGES", lcMessages);
        set("LANG", lang);
        // Rows expect both answers within one process, so the result must follow the current
        // environment and not be kept from the first call.
        QCOMPARE(JapaneseMessages(), japanese);
    }
};

// No application object is created; the functions under test are called directly.
QTEST_APPLESS_MAIN(TstTerminalText)
#include "tst_terminaltext.moc"
