#include "PdfPlatform.h"
#include "ScriptedPlatform.h"
#include "WindowTestMain.h"

#include "app/platform/PagePrinter.h"
#include "app/window/TForm1.h"
#include "tests/common/FileBytes.h"
#include "tests/common/PdfLayoutLines.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

// The window printing on Qt's PDF output, with the user's edits arriving
// while the pages go out.

namespace {

// The document title that pdfinfo reads from a PDF.
QString pdfTitle(const QString &pdf)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {pdf});
    if (!pdfinfo.waitForFinished(30000) || pdfinfo.exitCode() != 0)
        return QStringLiteral("<pdfinfo failed>");
    for (const QString &line : QString::fromUtf8(pdfinfo.readAllStandardOutput()).split('\n')) {
        if (line.startsWith(QLatin1String("Title:")))
            return line.mid(6).trimmed();
    }
    return QString();
}

} // namespace

class TstPrintingPdf : public QObject
{
    Q_OBJECT

    std::unique_ptr<PdfPlatform> platform;
    std::unique_ptr<TForm1> form;

private slots:
    void init()
    {
        platform = std::make_unique<PdfPlatform>();
        form = shownWindow(*platform);
    }

    void cleanup()
    {
        verifyNoStrayDialogs(*platform);
        form.reset();
        platform.reset();
    }

    // X rows 1 … 60 hold 10, 20, … 600; at the first page break 50 deletions
    // of row 1 leave 510 … 600 in rows 1 … 10. The listing keeps its 60 rows:
    // those printed before the break with their values, the rest empty. The
    // next press prints the shorter sheet. Y's one row is empty.
    void rowsDeletedWhilePagesGoOutPrintEmpty()
    {
        QStringList xs;
        for (int row = 1; row <= 60; ++row)
            xs << QString::number(row * 10);
        typeSheet(form->StringGridX, form->AddXButton, xs);
        QCOMPARE(form->data().sheetX.CurrentCell().row, 1);

        bool deleted = false;
        QTimer::singleShot(0, form.get(), [&] {
            deleted = platform->pages.printing();
            for (int i = 0; i < 50; ++i)
                form->DelXButton->click();
        });
        const QString first = platform->nextJob(QStringLiteral("first.pdf"));
        form->PButton->click();
        QVERIFY(deleted);
        QCOMPARE(platform->errors, QStringList());
        QCOMPARE(form->data().sheetX.RowCount(), 11);

        const QStringList texts = printedTexts(first);
        QCOMPARE(texts.size(), 2 + 60 + 3);
        QCOMPARE(texts.mid(0, 2), (QStringList{"第１変数 = Ｘ変数", "Data ="}));
        QCOMPARE(texts.mid(62), (QStringList{"第２変数 = Ｙ変数", "Data =", "1:"}));
        int printedBeforeBreak = 0;
        while (printedBeforeBreak < 60 &&
               texts[2 + printedBeforeBreak] == QStringLiteral("%1: %2")
                                                    .arg(printedBeforeBreak + 1)
                                                    .arg((printedBeforeBreak + 1) * 10))
            ++printedBeforeBreak;
        QVERIFY2(printedBeforeBreak > 10 && printedBeforeBreak < 60,
                 qPrintable(QString::number(printedBeforeBreak)));
        for (int row = printedBeforeBreak + 1; row <= 60; ++row)
            QCOMPARE(texts[1 + row], QStringLiteral("%1:").arg(row));

        const QString second = platform->nextJob(QStringLiteral("second.pdf"));
        form->PButton->click();
        QCOMPARE(platform->errors, QStringList());
        QStringList expected = {"第１変数 = Ｘ変数", "Data ="};
        for (int row = 1; row <= 10; ++row)
            expected << QStringLiteral("%1: %2").arg(row).arg(500 + row * 10);
        expected << "第２変数 = Ｙ変数"
                 << "Data ="
                 << "1:";
        QCOMPARE(printedTexts(second), expected);
    }

    // A job is named after the data file last loaded or saved in this run,
    // so print queues show what it is; before either it is "ttest".
    void theJobCarriesTheDataFileName()
    {
        QVERIFY(WriteFileBytes(platform->dir.filePath(QStringLiteral("sample.dat")),
                               "A\r\n1\r\n5\r\nB\r\n1\r\n6\r\n"));
        const QString first = platform->nextJob(QStringLiteral("first.pdf"));
        form->PButton->click();
        platform->answerFileDialog(platform->dir.filePath(QStringLiteral("sample.dat")));
        form->LoadButton->click();
        const QString second = platform->nextJob(QStringLiteral("second.pdf"));
        form->PButton->click();
        platform->answerFileDialog(platform->dir.filePath(QStringLiteral("身長.dat")));
        form->SaveButton->click();
        // A load that fails loads nothing: the name stays.
        platform->answerFileDialog(platform->dir.filePath(QStringLiteral("missing.dat")));
        form->LoadButton->click();
        const QString third = platform->nextJob(QStringLiteral("third.pdf"));
        form->PButton->click();

        QCOMPARE(platform->errors, QStringList{QStringLiteral("ファイルが見つかりません.")});
        platform->errors.clear();
        QCOMPARE(platform->printJobNames, (QStringList{"ttest", "sample.dat", "身長.dat"}));
        QCOMPARE(pdfTitle(first), QStringLiteral("ttest"));
        QCOMPARE(pdfTitle(second), QStringLiteral("sample.dat"));
        QCOMPARE(pdfTitle(third), QStringLiteral("身長.dat"));
    }
};

WINDOW_TEST_MAIN(TstPrintingPdf)
#include "tst_printing_pdf.moc"
