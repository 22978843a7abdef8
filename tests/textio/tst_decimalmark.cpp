/*
 * Checks how DecimalMarkFromRadix reduces a radix string to one char and how ReadDecimalMark picks
 * the mark from LC_ALL, LC_NUMERIC and LANG. initTestCase first builds two locales in a temporary
 * directory and points LOCPATH at it; the later slots that need those locales skip what localedef
 * could not build. The environment is shared by the whole process, so each environment row sets or
 * unsets all three variables itself.
 */
#include "textio/DecimalMark.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>

class TestDecimalMark : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void fromRadix_data();
    void fromRadix();
    void readFromEnvironment_data();
    void readFromEnvironment();
    void globalLocaleUntouched();

private:
    // Locales of their own under LOCPATH, as a test machine may have none
    // with a comma or with a two-byte radix installed.
    bool compileLocale(const QString &source, const QString &name);

    QTemporaryDir localeDir_;
    bool haveComma_ = false;
    bool haveTwoByte_ = false;
};

bool TestDecimalMark::compileLocale(const QString &source, const QString &name)
{
    QProcess::execute("localedef", {"-i", source, "-f", "UTF-8", localeDir_.filePath(name)});
    // The exit code is not used, since localedef can report warnings and still write the locale;
    // the LC_NUMERIC file is what counts.
    return QFileInfo::exists(localeDir_.filePath(name + "/LC_NUMERIC"));
}

void TestDecimalMark::initTestCase()
{
    QVERIFY(localeDir_.isValid());
    haveComma_ = compileLocale("de_DE", "de_DE.UTF-8");
    haveTwoByte_ = compileLocale("ps_AF", "ps_AF.UTF-8");
    qputenv("LOCPATH", QFile::encodeName(localeDir_.path()));
}

void TestDecimalMark::fromRadix_data()
{
    QTest::addColumn<QByteArray>("radix");
    QTest::addColumn<char>("mark");

    QTest::newRow("point") << QByteArray(".") << '.';
    QTest::newRow("comma") << QByteArray(",") << ',';
    QTest::newRow("empty") << QByteArray("") << '.';
    // D9 AB is U+066B in UTF-8; two bytes do not fit one char, so the mark falls back to the
    // point.
    QTest::newRow("two bytes") << QByteArray("\xD9\xAB") << '.';
    QTest::newRow("null") << QByteArray() << '.';
}

void TestDecimalMark::fromRadix()
{
    QFETCH(QByteArray, radix);
    QFETCH(char, mark);

    // constData() of a null QByteArray points to an empty string, so the null row needs nullptr
    // passed by hand.
    QCOMPARE(DecimalMarkFromRadix(radix.isNull() ? nullptr : radix.constData()), mark);
}

void TestDecimalMark::readFromEnvironment_data()
{
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcNumeric");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<char>("mark");

    const QByteArray comma = "de_DE.UTF-8";
    QTest::newRow("C") << QByteArray("C") << QByteArray() << QByteArray() << '.';
    QTest::newRow("LC_ALL comma") << comma << QByteArray() << QByteArray() << ',';
    QTest::newRow("LC_NUMERIC comma") << QByteArray() << comma << QByteArray("C") << ',';
    QTest::newRow("LANG comma") << QByteArray() << QByteArray() << comma << ',';
    QTest::newRow("LC_ALL wins") << QByteArray("C") << comma << comma << '.';
    QTest::newRow("two-byte radix")
        << QByteArray("ps_AF.UTF-8") << QByteArray() << QByteArray() << '.';
    QTest::newRow("unknown locale")
        << QByteArray("xx_XX.bogus") << QByteArray() << QByteArray() << '.';
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << '.';
}

void TestDecimalMark::readFromEnvironment()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcNumeric);
    QFETCH(QByteArray, lang);
    QFETCH(char, mark);

    const QByteArray settings = lcAll + lcNumeric + lang;
    if (settings.contains("de_DE") && !haveComma_)
        QSKIP("localedef could not build de_DE.UTF-8");
    if (settings.contains("ps_AF") && !haveTwoByte_)
        QSKIP("localedef could not build ps_AF.UTF-8");

    // Null unsets a variable, which is not the same as setting it empty, and clears what an
    // earlier row left.
    const auto set = [](const char *name, const QByteArray &value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("LC_ALL", lcAll);
    set("LC_NUMERIC", lcNumeric);
    set("LANG", lang);
    QCOMPARE(ReadDecimalMark(), mark);
}

void TestDecimalMark::globalLocaleUntouched()
{
    if (!haveComma_)
        QSKIP("localedef could not build de_DE.UTF-8");
    // The copy is needed because a later setlocale call may overwrite the string behind the
    // pointer.
    const QByteArray before = std::setlocale(LC_ALL, nullptr);
    // LC_ALL outranks the LC_NUMERIC and LANG left by the last row.
    qputenv("LC_ALL", "de_DE.UTF-8");

    QCOMPARE(ReadDecimalMark(), ',');
    QCOMPARE(QByteArray(std::setlocale(LC_ALL, nullptr)), before);
    QCOMPARE(QByteArray(std::localeconv()->decimal_point), QByteArray("."));
}

QTEST_GUILESS_MAIN(TestDecimalMark)
#include "tst_decimalmark.moc"
