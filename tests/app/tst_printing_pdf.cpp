#include "PdfPlatform.h"
#include "ScriptedPlatform.h"
#include "WindowTestMain.h"

#include "app/platform/PagePrinter.h"
#include "app/results/EstimatesTable.h"
#include "app/results/ResultsWindow.h"
#include "app/window/TForm1.h"
#include "tests/common/FileBytes.h"
#include "tests/common/PdfLayoutLines.h"

#include <QApplication>
#include <QImage>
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

// A field that pdfinfo reads from a PDF: "Title", "Pages".
QString pdfInfo(const QString &pdf, const QString &field)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {pdf});
    if (!pdfinfo.waitForFinished(30000) || pdfinfo.exitCode() != 0)
        return QStringLiteral("<pdfinfo failed>");
    for (const QString &line : QString::fromUtf8(pdfinfo.readAllStandardOutput()).split('\n')) {
        if (line.startsWith(field + u':'))
            return line.mid(field.size() + 1).trimmed();
    }
    return QString();
}

QString pdfTitle(const QString &pdf)
{
    return pdfInfo(pdf, QStringLiteral("Title"));
}

// The first page drawn by pdftoppm at 40 dots an inch.
QImage pdfPage(const QString &pdf, const QTemporaryDir &dir)
{
    const QString stem = dir.filePath(QStringLiteral("page"));
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-f"),
                    QStringLiteral("1"), QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf,
                    stem});
    if (!pdftoppm.waitForFinished(30000) || pdftoppm.exitCode() != 0)
        return {};
    return QImage(stem + QStringLiteral(".png"));
}

// The share of a band of rows of the image in colour (neither white, grey
// nor black): the picture's marks are, the table's text is not.
double colouredShare(const QImage &image, int fromRow, int toRow)
{
    int coloured = 0;
    int all = 0;
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < image.width(); ++x, ++all) {
            const QColor pixel = image.pixelColor(x, y);
            coloured += pixel.hsvSaturation() > 80 && pixel.value() > 60 ? 1 : 0;
        }
    return all > 0 ? double(coloured) / all : 0;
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

    // 「結果を印刷…」: through 印刷's dialog, on its printer, one page with
    // the picture across the top and, under it, every row of the table as
    // the window shows it (R: t.test(x, y, var.equal = TRUE) for the
    // example: t −1.549, df 4, p 0.196, interval −5.584 … 1.584).
    void theResultsPrintOnOnePage()
    {
        typeSheet(form->StringGridX, form->AddXButton, {"1", "2", "3"});
        typeSheet(form->StringGridY, form->AddYButton, {"2", "4", "6"});
        QVERIFY(activated(*form));
        form->CalcButton->setFocus();
        QTest::keyClick(form->CalcButton, Qt::Key_R, Qt::ControlModifier);
        auto *window = form->findChild<ResultsWindow *>();
        QVERIFY(window);
        QTRY_VERIFY(!window->live().IsUpdating() && !window->live().AlternativesPending());
        const QString pdf = platform->nextJob(QStringLiteral("results.pdf"));
        window->printButton()->click();
        QCOMPARE(platform->errors, QStringList());
        QCOMPARE(platform->printDialogs, 1);
        QCOMPARE(platform->printJobNames, QStringList{QStringLiteral("ttest 結果")});
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        QCOMPARE(pdfTitle(pdf), QStringLiteral("ttest 結果"));

        const QStringList texts = printedTexts(pdf);
        const QString joined = texts.join(u'\n');
        auto lineOf = [&texts](const QString &start, int from = 0) {
            for (int i = from; i < texts.size(); ++i)
                if (texts[i].startsWith(start))
                    return i;
            return -1;
        };
        const int header = lineOf(QStringLiteral("項目 推定値 95% 下限 95% 上限 自由度"));
        QVERIFY2(header > 0, qPrintable(joined));
        // The picture's words come first: its key, the samples' and the difference's names.
        const int key = lineOf(QStringLiteral("値 平均 95% 信頼区間"));
        const int names = lineOf(QStringLiteral("Ｘ変数 Ｙ変数 平均の差"));
        QVERIFY2(key >= 0 && key < names && names < header, qPrintable(joined));
        QCOMPARE(texts.value(lineOf(QStringLiteral("平均の差 Ｘ変数 − Ｙ変数"), header)),
                 QStringLiteral("平均の差 Ｘ変数 − Ｙ変数 -2.000 -5.584 1.584"));
        QCOMPARE(texts.value(lineOf(QStringLiteral("Student の t"))),
                 QStringLiteral("Student の t -1.549 4 0.196"));
        // Every row, down to the last, as the window shows it.
        const EstimatesTable &table = window->estimates();
        QVERIFY(table.rowCount() > 20);
        for (int row = 0; row < table.rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < EstimatesTable::Columns; ++column)
                cells << table.index(row, column).data().toString();
            const QString shown = cells.join(u' ').simplified();
            QVERIFY2(texts.mid(header).contains(shown), qPrintable(shown + u'\n' + joined));
        }
        const QImage page = pdfPage(pdf, platform->dir);
        QVERIFY(!page.isNull());
        // The picture is drawn in its colours at the top; the table under it is black.
        QVERIFY(colouredShare(page, 0, page.height() / 4) > 0.002);
        QCOMPARE(colouredShare(page, page.height() * 6 / 10, page.height()), 0.0);
    }
};

WINDOW_TEST_MAIN(TstPrintingPdf)
#include "tst_printing_pdf.moc"
