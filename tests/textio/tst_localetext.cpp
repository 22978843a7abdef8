#include "textio/Cp932.h"
#include "textio/ErrorBoxText.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <clocale>
#include <system_error>

// The system's own error texts, as the C library gives them in the
// locale's language and encoding, reach the error box (CP932) and the
// terminal (Unicode here) as the same words. The texts are glibc's own
// translations (libc.mo of Debian 12).
class TestLocaleText : public QObject
{
    Q_OBJECT

    QTemporaryDir localeDir_;

private slots:
    void initTestCase()
    {
        QVERIFY(localeDir_.isValid());
        qputenv("LOCPATH", QFile::encodeName(localeDir_.path()));
    }

    void cleanup() { std::setlocale(LC_ALL, "C"); }

    void systemTexts_data()
    {
        QTest::addColumn<QString>("source");  // the locale's definition, empty for C
        QTest::addColumn<QString>("charmap"); // its encoding
        QTest::addColumn<int>("errnoValue");
        QTest::addColumn<QByteArray>("cp932"); // the error box's text
        QTest::addColumn<QString>("unicode");  // the terminal's
        QTest::newRow("C") << ""
                           << "" << EAGAIN << QByteArray("Resource temporarily unavailable.")
                           << "Resource temporarily unavailable.";
        QTest::newRow("ja_JP.UTF-8")
            << "ja_JP"
            << "UTF-8" << EAGAIN << Cp932("リソースが一時的に利用できません.")
            << QStringLiteral("リソースが一時的に利用できません.");
        QTest::newRow("ja_JP.EUC-JP") << "ja_JP"
                                      << "EUC-JP" << EIO << Cp932("入力/出力エラーです.")
                                      << QStringLiteral("入力/出力エラーです.");
        // CP932 has no "ü"; the terminal keeps it.
        QTest::newRow("de_DE.UTF-8")
            << "de_DE"
            << "UTF-8" << EAGAIN << QByteArray("Die Ressource ist zur Zeit nicht verf?gbar.")
            << QStringLiteral("Die Ressource ist zur Zeit nicht verfügbar.");
    }

    void systemTexts()
    {
        QFETCH(QString, source);
        QFETCH(QString, charmap);
        QFETCH(int, errnoValue);
        QFETCH(QByteArray, cp932);
        QFETCH(QString, unicode);
        const QString name = source.isEmpty() ? QStringLiteral("C") : source + '.' + charmap;
        if (!source.isEmpty()) {
            QProcess::execute("localedef",
                              {"-i", source, "-f", charmap, localeDir_.filePath(name)});
            if (!QFileInfo::exists(localeDir_.filePath(name + "/LC_CTYPE")))
                QSKIP("localedef could not build the locale");
        }
        QVERIFY(std::setlocale(LC_ALL, name.toLatin1().constData()) != nullptr);
        // As std::thread reports a thread it cannot start.
        const std::system_error failure(std::error_code(errnoValue, std::generic_category()));
        QCOMPARE(ErrorBoxText(failure), cp932);
        QCOMPARE(ErrorBoxUnicodeText(failure), unicode);
    }
};

QTEST_APPLESS_MAIN(TestLocaleText)
#include "tst_localetext.moc"
