#include "textio/Cp932.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The largest data file the sheets hold, 10^7 + 10^7 values, gives its
// report within 1 GiB of address space on any number of processors: what
// the program needs beside its data does not grow with the cores (threads,
// their stacks and their malloc arenas are bounded). ttest --report runs as
// a shell runs it, under `ulimit -v`.
class TstAddressSpace : public QObject
{
    Q_OBJECT

private slots:
    void largestReportWithinOneGiB()
    {
#ifdef TTEST_SANITIZED
        QSKIP("the sanitizers' shadow memory takes terabytes of address space");
#endif
        constexpr int N = 10'000'000;
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // X alternates 1 and 3, Y 2 and 6: means 2 and 4, variances (divisor
        // n) 1 and 4, t = −2 / √(10 / 19999998) (R: t.test(var.equal = TRUE)
        // gives −2828.42698332).
        const QString data = dir.filePath(QStringLiteral("largest.dat"));
        {
            QFile file(data);
            QVERIFY(file.open(QIODevice::WriteOnly));
            for (const auto &[name, pair] :
                 {std::pair{"Ｘ変数", "1\r\n3\r\n"}, std::pair{"Ｙ変数", "2\r\n6\r\n"}}) {
                file.write(Cp932(name) + "\r\n" + QByteArray::number(N) + "\r\n");
                const QByteArray block = QByteArray(pair).repeated(65536);
                for (int written = 0; written < N; written += 2 * 65536)
                    file.write(written + 2 * 65536 <= N
                                   ? block
                                   : QByteArray(pair).repeated((N - written) / 2));
            }
            QVERIFY(file.flush());
        }
        const QString report = dir.filePath(QStringLiteral("largest.txt"));
        QProcess process;
        process.start(QStringLiteral("/bin/sh"),
                      {QStringLiteral("-c"),
                       QStringLiteral("ulimit -v 1048576 && exec \"$0\" --report \"$1\" \"$2\""),
                       QStringLiteral(TTEST_PROGRAM), data, report});
        QVERIFY(process.waitForFinished(120000));
        QCOMPARE(process.readAllStandardError(), QByteArray());
        QCOMPARE(process.exitCode(), 0);

        // Each data line is "      x[" i "] = " v CR LF: 15 bytes and the digits of i.
        qint64 dataBytes = 0;
        for (qint64 digits = 1, from = 1; from <= N; ++digits, from *= 10)
            dataBytes += (std::min<qint64>(N, from * 10 - 1) - from + 1) * (15 + digits);
        const QByteArray statistics =
            Cp932("\r\nXの平均     = 2\r\nXの分散     = 1\r\nXの標準偏差 = 1\r\n"
                  "Xの不偏分散 = 1.0000001\r\nXの不偏分散の平方根 = 1.00000005\r\n"
                  "\r\nYの平均     = 4\r\nYの分散     = 4\r\nYの標準偏差 = 2\r\n"
                  "Yの不偏分散 = 4.0000004\r\nYの不偏分散の平方根 = 2.0000001\r\n"
                  "\r\nt = -2828.427    自由度 = 19999998\r\n");
        const qint64 heads = Cp932("\r\n第１変数 ==> Ｘ変数\r\n\r\nデータ =\r\n").size() +
                             Cp932("\r\n第２変数 ==> Ｙ変数\r\n\r\nデータ =\r\n").size();
        QFile written(report);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.size(), heads + 2 * dataBytes + statistics.size());
        QVERIFY(written.seek(written.size() - statistics.size()));
        QCOMPARE(written.readAll(), statistics);
    }
};

QTEST_GUILESS_MAIN(TstAddressSpace)
#include "tst_addressspace.moc"
