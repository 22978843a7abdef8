/*
 * Prints sample listings through a PagePrinter into a PDF file and reads that file back with
 * pdftotext, pdffonts and pdfinfo, so text, places, fonts and page count are judged from the
 * finished pages. A test builds its data with dataOf, prints it through a PdfPrinter of its own,
 * and compares either the plain text from layoutLines or the measured lines from printedLines.
 * Refusals arrive as EPrinterError, which printerFailure turns into text to compare. The three
 * tools must be found on the search path, or the comparisons fail.
 */
#include "app/platform/EPrinterError.h"
#include "app/platform/PagePrinter.h"
#include "app/window/FontSubstitutes.h"
#include "datafile/PrintedListing.h"
#include "tests/common/PdfLayoutLines.h"
#include "textio/Cp932.h"
#include "textio/LineFile.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// A4 with margins of 20 pt left and right and 30 pt top and bottom: the
// printable area starts at (20, 30) and is 555 pt wide and 782 pt high.
constexpr qreal MarginLeft = 20;
constexpr qreal MarginTop = 30;
constexpr qreal PageHeight = 842;
// Right edge at 595 - 20 = 575 pt and bottom edge at 842 - 30 = 812 pt, both measured from the
// page's top-left corner as pdftotext measures.
constexpr qreal PrintableRight = 595 - 20;
constexpr qreal PrintableBottom = PageHeight - 30;
// pdftotext places words to a hundredth of a point; the printer rounds to
// its 1200 dpi grid.
constexpr qreal Tolerance = 0.5;

// A PagePrinter on a PDF printer writing into a temporary directory.
struct PdfPrinter
{
    // The order of these members matters: path needs dir, and pages is built on printer.
    // Destruction runs backwards, so the directory with the PDF in it is removed last.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("listing.pdf"));
    QPrinter printer{QPrinter::HighResolution};
    PagePrinter pages{printer};

    PdfPrinter()
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // QMarginsF takes left, top, right, bottom; the numbers must agree with the margin
        // constants above, from which the tests work out their expected places.
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                          QMarginsF(20, 30, 20, 30), QPageLayout::Point));
    }

    void print(const SampleData &data)
    {
        LineFile listing;
        AssignPrinterFile(listing, pages);
        WritePrintedListing(listing, data);
    }
};

SampleData dataOf(const QString &nameX, const QStringList &xs, const QString &nameY,
                  const QStringList &ys)
{
    SampleData data;
    data.nameX = ToCp932(nameX);
    data.nameY = ToCp932(nameY);
    const auto fill = [](SampleSheet &sheet, const QStringList &values) {
        // Row 0 is not a value row, so n values need n + 1 rows: {"1.5", "2"} gives three rows
        // with the values in 1 and 2, and an empty list still leaves row 0.
        sheet.SetRowCount(values.size() + 1);
        for (int row = 1; row <= values.size(); ++row)
            sheet.SetValue(row, ToCp932(values.at(row - 1)));
    };
    fill(data.sheetX, xs);
    fill(data.sheetY, ys);
    return data;
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A tool that is absent, hangs for 30 seconds or exits with an error gives a text naming it
    // and its error output, so the comparison that follows fails with the reason in view.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of the pages as pdftotext lays it out.
QStringList layoutLines(const QString &pdf)
{
    return PdfLayoutLines(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
}

// One printed line as found on a page: the words at one height, joined by
// single blanks, with the place of the first word in points from the page's
// top-left corner.
struct PrintedLine
{
    int page;
    qreal left;
    qreal top;
    qreal right;
    QString text;
};

QList<PrintedLine> printedLines(const QString &pdf)
{
    QXmlStreamReader xml(
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
    QList<PrintedLine> words;
    int page = 0;
    // atEnd() is also true after a parse error, so the failure text from run, which is no XML,
    // ends the loop and gives no lines.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const auto at = [&](const char *name) {
                return xml.attributes().value(QLatin1String(name)).toDouble();
            };
            // The attributes are read before readElementText, which moves the reader on to the end
            // tag, where they are gone.
            const qreal left = at("xMin"), top = at("yMin"), right = at("xMax");
            words.append({page, left, top, right, xml.readElementText()});
        }
    }
    // pdftotext gives the words in its own reading order, which may take a
    // column of several lines at a time.
    std::sort(words.begin(), words.end(), [](const PrintedLine &a, const PrintedLine &b) {
        if (a.page != b.page)
            return a.page < b.page;
        // Words of one line may differ slightly in height, so within the tolerance they count as
        // level and are ordered from left to right.
        if (qAbs(a.top - b.top) >= Tolerance)
            return a.top < b.top;
        return a.left < b.left;
    });
    QList<PrintedLine> lines;
    for (const PrintedLine &word : words) {
        // The height compared is that of the line's first word, since joining a word updates only
        // the text and the right edge; small differences therefore cannot add up along a line.
        if (!lines.isEmpty() && lines.constLast().page == word.page &&
            qAbs(lines.constLast().top - word.top) < Tolerance) {
            lines.last().text += QLatin1Char(' ') + word.text;
            lines.last().right = word.right;
        } else {
            lines.append(word);
        }
    }
    return lines;
}

// The message of the EPrinterError that the step throws; empty when none.
QString printerFailure(const std::function<void()> &step)
{
    try {
        step();
    } catch (const EPrinterError &failure) {
        // The message is held in CP932 and is decoded for comparing with QString literals.
        // Exceptions of other types pass through and fail the test.
        return FromCp932(failure.message());
    }
    return QString();
}

} // namespace

class TstPagePrinter : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests, so the substitutes are in place before the first page is laid
    // out.
    void initTestCase() { InstallFontSubstitutes(); }

    void printsTheListingText_data()
    {
        QTest::addColumn<QString>("nameX");
        QTest::addColumn<QStringList>("xs");
        QTest::addColumn<QString>("nameY");
        QTest::addColumn<QStringList>("ys");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("two X values and one Y value")
            << QStringLiteral("Ｘ変数") << QStringList{"1.5", "2"} << QStringLiteral("Ｙ変数")
            << QStringList{"3"}
            << QStringList{"第１変数 = Ｘ変数", "", "Data =", "    1:   1.5", "    2:   2", "",
                           "第２変数 = Ｙ変数", "", "Data =", "    1:   3"};
        QTest::newRow("empty X sheet")
            << QStringLiteral("Ｘ変数") << QStringList{} << QStringLiteral("Ｙ変数")
            << QStringList{"3"} << QStringList{"第１変数 = Ｘ変数", "", "Data =", "",
                                               "第２変数 = Ｙ変数", "", "Data =", "    1:   3"};
        // Values are printed as text, not as numbers: "1.50" keeps its zero and "－５" its
        // full-width form. An empty value still takes its numbered line, and an empty name leaves
        // the heading ending at the equals sign.
        QTest::newRow("values as typed")
            << QString() << QStringList{"abc", "1.50", "", "－５"} << QStringLiteral("Ｙ")
            << QStringList{}
            << QStringList{"第１変数 =",    "",       "Data =",        "    1:   abc",
                           "    2:   1.50", "    3:", "    4:   －５", "",
                           "第２変数 = Ｙ", "",       "Data ="};
    }

    void printsTheListingText()
    {
        QFETCH(QString, nameX);
        QFETCH(QStringList, xs);
        QFETCH(QString, nameY);
        QFETCH(QStringList, ys);
        QFETCH(QStringList, lines);
        PdfPrinter pdf;
        pdf.print(dataOf(nameX, xs, nameY, ys));
        QCOMPARE(layoutLines(pdf.path), lines);
    }

    // The example listing's eleven lines, of which 1, 3, 7 and 9 are empty.
    void layoutStartsAtThePrintableTopLeftInMincho16()
    {
        PdfPrinter pdf;
        pdf.print(dataOf("Ｘ変数", {"1.5", "2"}, "Ｙ変数", {"3"}));
        const QList<PrintedLine> lines = printedLines(pdf.path);
        // Empty lines hold no words and so are not found on the page; these are the places in the
        // listing of the seven lines that are.
        const QList<int> listingLine = {2, 4, 5, 6, 8, 10, 11};
        QCOMPARE(lines.size(), listingLine.size());

        const qreal spacing = (lines.constLast().top - lines.constFirst().top) / 9;
        QVERIFY2(spacing >= 16, qPrintable(QString::number(spacing)));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines[i].page, 1);
            const qreal expectedTop = MarginTop + (listingLine[i] - 1) * spacing;
            QVERIFY2(qAbs(lines[i].top - expectedTop) < Tolerance,
                     qPrintable(QStringLiteral("%1 at %2").arg(lines[i].text).arg(lines[i].top)));
        }
        QVERIFY(qAbs(lines.constFirst().left - MarginLeft) < Tolerance);
        // "第１変数 = Ｘ変数": seven full-width characters of one em and three
        // half-width ones, 8.5 em of 16 pt.
        QVERIFY2(qAbs(lines.constFirst().right - lines.constFirst().left - 8.5 * 16) < Tolerance,
                 "the heading is 8.5 em wide");

        const QString fonts = run(QStringLiteral("pdffonts"), {pdf.path});
        // Which of the two names appears depends on the fonts installed, so either is accepted.
        QVERIFY2(fonts.contains(QLatin1String("Mincho")) ||
                     fonts.contains(QLatin1String("Serif CJK")),
                 qPrintable(fonts));
    }

    void wideValueGoesOnAtTheLeftEdge_data()
    {
        QTest::addColumn<QString>("value");
        // At 8 pt a digit, 150 digits take 1200 pt, more than two widths of 555 pt; below, 50
        // full-width letters of 16 pt take 800 pt, more than one.
        QTest::newRow("digits") << QStringLiteral("0123456789").repeated(15);
        QTest::newRow("full-width letters") << QStringLiteral("あいうえお").repeated(10);
    }

    void wideValueGoesOnAtTheLeftEdge()
    {
        QFETCH(QString, value);
        PdfPrinter pdf;
        // X is left empty and Y has one row, so the only line starting with "1: " is the value's
        // first, and what follows it is the rest of the value.
        pdf.print(dataOf("x", {}, "y", {value}));
        QList<PrintedLine> lines = printedLines(pdf.path);
        while (!lines.isEmpty() && !lines.constFirst().text.startsWith(QLatin1String("1: ")))
            lines.removeFirst();
        QVERIFY2(lines.size() >= 2, "the value takes more than one line");

        QString printed = lines.constFirst().text.mid(3);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QVERIFY(qAbs(lines[i].left - MarginLeft) < Tolerance);
            printed += lines[i].text;
        }
        // Equal only if no character is lost or doubled where the lines break.
        QCOMPARE(printed, value);
        const qreal spacing = lines[1].top - lines[0].top;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QVERIFY2(lines[i].right <= PrintableRight + Tolerance, qPrintable(lines[i].text));
            QVERIFY(qAbs(lines[i].top - lines[0].top - static_cast<qreal>(i) * spacing) <
                    Tolerance);
        }
    }

    // The listing's 68 lines at 16 pt (spaced well under 23 pt) need two
    // pages 782 pt high, and page 2 starts with a row.
    void longListingGoesOnAtTheTopOfTheNextPage()
    {
        // Four lines, 60 rows and four lines more make 68. At 16 pt a page holds at most 48 lines,
        // so one is too few; at 23 pt it holds 34, so two are enough.
        QStringList xs;
        for (int row = 1; row <= 60; ++row)
            xs << QString::number(row * 10);
        PdfPrinter pdf;
        pdf.print(dataOf("Ｘ変数", xs, "Ｙ変数", {}));
        const QList<PrintedLine> lines = printedLines(pdf.path);

        QStringList expected = {"第１変数 = Ｘ変数", "Data ="};
        for (int row = 1; row <= 60; ++row)
            expected << QStringLiteral("%1: %2").arg(row).arg(row * 10);
        expected << "第２変数 = Ｙ変数"
                 << "Data =";
        QStringList texts;
        for (const PrintedLine &line : lines)
            texts << line.text;
        QCOMPARE(texts, expected);

        QCOMPARE(lines.constLast().page, 2);
        // Rows 1 and 2 are neighbours; the headings before them have empty lines between and would
        // give a double step.
        const qreal spacing = lines[3].top - lines[2].top;
        bool pageTwoStarted = false;
        for (const PrintedLine &line : lines) {
            // Each line must lie a whole number of steps below the top margin, on page 2 as well:
            // row 1, the fifth listing line, is at step 4.
            const qreal steps = (line.top - MarginTop) / spacing;
            QVERIFY2(qAbs(steps - std::round(steps)) * spacing < Tolerance, qPrintable(line.text));
            // A line has to fit with its full height, not only start above the bottom margin.
            QVERIFY2(line.top + spacing <= PrintableBottom + Tolerance, qPrintable(line.text));
            if (line.page == 2 && !pageTwoStarted) {
                pageTwoStarted = true;
                QVERIFY2(qAbs(line.top - MarginTop) < Tolerance, qPrintable(line.text));
            }
        }
        // A blank page at the end would hold no words and go unnoticed above, so the page count is
        // asked for separately.
        QCOMPARE(run(QStringLiteral("pdfinfo"), {pdf.path})
                     .split(QLatin1Char('\n'))
                     .filter(QStringLiteral("Pages:"))
                     .value(0)
                     .simplified(),
                 QStringLiteral("Pages: 2"));
    }

    void refusesASecondJobWhileOneIsOpen()
    {
        PdfPrinter pdf;
        pdf.pages.beginJob();
        QCOMPARE(printerFailure([&] { pdf.pages.beginJob(); }), QStringLiteral("現在印刷中です"));
        // The refusal must leave the open job usable: it still takes a line and can be ended, and
        // a whole listing can be printed after it.
        pdf.pages.printLine("Data =");
        pdf.pages.endJob();

        pdf.print(dataOf("a", {"1"}, "b", {"2"}));
        QCOMPARE(layoutLines(pdf.path).value(0), QStringLiteral("第１変数 = a"));
    }

    // A second press of the print button while the pages go out.
    void refusesASecondJobAskedForWhilePagesGoOut()
    {
        PdfPrinter pdf;
        // Stays as it is if the timer never fires, which tells "never asked" apart from the empty
        // text of a job that was accepted.
        QString secondJob = QStringLiteral("<not asked>");
        // The timer fires only when events are handled, so the second request comes during print
        // only if printing lets events through.
        QTimer::singleShot(0, [&] { secondJob = printerFailure([&] { pdf.pages.beginJob(); }); });
        QStringList xs;
        for (int row = 1; row <= 60; ++row)
            xs << QString::number(row);
        pdf.print(dataOf("x", xs, "y", {}));

        QCOMPARE(secondJob, QStringLiteral("現在印刷中です"));
        const QList<PrintedLine> lines = printedLines(pdf.path);
        // 60 rows and the four heading lines; two of those come before the rows, so row 60 is at
        // index 61. The refused request has neither cut nor mixed up the job under way.
        QCOMPARE(lines.size(), 64);
        QCOMPARE(lines[61].text, QStringLiteral("60: 60"));
    }

    void refusesAPrinterThatCannotBeOpened()
    {
        PdfPrinter pdf;
        // The directory "missing" is never made, so the output file cannot be created.
        pdf.printer.setOutputFileName(pdf.dir.filePath(QStringLiteral("missing/listing.pdf")));
        QCOMPARE(printerFailure([&] { pdf.pages.beginJob(); }),
                 QStringLiteral("選択したプリンタは有効ではありません"));

        // The same PagePrinter must work again once the path is good: a failed beginJob may not
        // leave it counting a job as open.
        pdf.printer.setOutputFileName(pdf.path);
        pdf.print(dataOf("a", {"1"}, "b", {"2"}));
        QCOMPARE(layoutLines(pdf.path).value(0), QStringLiteral("第１変数 = a"));
    }
};

// Makes the application object before the tests run, which the fonts, the printer and the timer
// rely on.
QTEST_MAIN(TstPagePrinter)
#include "tst_pageprinter.moc"
