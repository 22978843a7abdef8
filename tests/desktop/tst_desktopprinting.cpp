#include "DesktopProgram.h"
#include "DesktopSession.h"
#include "DesktopTestCase.h"

#include "tests/common/FileBytes.h"
#include "tests/common/PdfLayoutLines.h"
#include "tests/common/ProgramRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

// 印刷 on a real desktop to a real CUPS server (tests/app/cups: the default
// queue "listing" keeps each job's data in TTEST_CUPS_DIR/jobs, with its
// name beside it): Qt's print dialog taken by Return, the job named after
// the data file and holding the listing of both sheets.
class TstDesktopPrinting : public DesktopTestCase
{
    Q_OBJECT

private slots:
    void printsTheSheetsOnTheDefaultQueue()
    {
        QTemporaryDir folder;
        // A name of this run's own, so that the job is told from the jobs of
        // the other printing tests.
        const QString name = QStringLiteral("印刷-%1.dat").arg(QCoreApplication::applicationPid());
        QVERIFY(WriteFileBytes(folder.filePath(name), DataFileBytes("1 2 3", "2 4 6")));
        DesktopProgram program(*session, folder.path(), {name});
        QVERIFY2(program.started(), program.errors().constData());
        QVERIFY(program.waitFor(
            [](const AccessibleTree &tree) { return tree.cells("X").size() == 3; }));

        QVERIFY(program.click("push button", "印  刷"));
        QVERIFY2(
            program.waitFor([](const AccessibleTree &tree) { return tree.windows().size() == 2; }),
            qPrintable(program.last().windows().join(", ")));
        program.key("Return");
        QVERIFY(program.waitForWindows({"Form1"}));

        QString job;
        QElapsedTimer waiting;
        waiting.start();
        while (job.isEmpty() && waiting.elapsed() < 60000) {
            const QDir jobs(QStringLiteral(TTEST_CUPS_DIR "/jobs"));
            for (const QString &title : jobs.entryList({"*.title"}, QDir::Files))
                if (ReadFileBytes(jobs.filePath(title)) == name.toUtf8() &&
                    jobs.exists(QString(title).replace(".title", ".pdf")))
                    job = jobs.filePath(QString(title).replace(".title", ".pdf"));
            QThread::msleep(200);
        }
        QVERIFY2(!job.isEmpty(), "no job on the default queue within a minute");
        QProcess pdftotext;
        pdftotext.start("pdftotext", {"-layout", job, "-"});
        QVERIFY(pdftotext.waitForFinished(30000) && pdftotext.exitCode() == 0);
        QCOMPARE(PdfLayoutLines(QString::fromUtf8(pdftotext.readAllStandardOutput())),
                 (QStringList{"第１変数 = Ｘ変数", "", "Data =", "    1:   1", "    2:   2",
                              "    3:   3", "", "第２変数 = Ｙ変数", "", "Data =", "    1:   2",
                              "    2:   4", "    3:   6"}));
        // The next click reaches its button.
        QVERIFY(program.click("push button", "読  出"));
        QVERIFY(program.waitForWindows({"Form1", "ファイル名"}));
        program.key("Escape");
    }

private:
};

QTEST_GUILESS_MAIN(TstDesktopPrinting)
#include "tst_desktopprinting.moc"
