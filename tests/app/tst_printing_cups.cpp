#include "WindowTestMain.h"

#include "app/platform/PagePrinter.h"
#include "app/platform/QtPlatform.h"
#include "app/results/ResultsWindow.h"
#include "app/window/TForm1.h"
#include "tests/common/FileBytes.h"
#include "tests/common/PdfLayoutLines.h"
#include "textio/Cp932.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

// The window printing through a real CUPS server: the one that
// tests/app/cups/start-cups.sh runs, with the raw queues "listing" (the
// default) and "other" whose backend keeps each job's data in
// TTEST_CUPS_DIR/jobs as <queue>-<job id>.pdf.

namespace {

// Qt's dialogs for printing; the boxes and file dialogs are recorded instead.
class PrintingPlatform : public QtPlatform
{
public:
    PrintingPlatform() : QtPlatform(QStringLiteral("ttest")) {}

    std::optional<QString> ShowFileDialog(FileDialogKind, const QString &title, const QString &,
                                          const QString &) override
    {
        errors << QStringLiteral("unexpected file dialog ") + title;
        return std::nullopt;
    }
    void ShowError(const QString &message) override { errors << message; }
    void ShowMessage(QByteArrayView cp932Text) override { errors << FromCp932(cp932Text); }
    void ExecutePrintDialog() override
    {
        ++printDialogs;
        QtPlatform::ExecutePrintDialog();
    }

    QStringList errors;
    int printDialogs = 0;
};

// The user at Qt's print dialog: once it is the modal window, picks a queue
// (when given) and presses Print or Cancel. Anything else that turns modal
// is recorded and closed.
class PrintDialogUser : public QObject
{
public:
    enum class Button { Print, Cancel };

    PrintDialogUser(QString queue, Button button) : queue_(std::move(queue)), button_(button)
    {
        connect(&poll_, &QTimer::timeout, this, &PrintDialogUser::look);
        poll_.start(20);
        waiting_.start();
    }

    QStringList queuesOffered;
    bool pageRangesOffered = false;
    QStringList problems;

private:
    void look()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return;
        auto *dialog = qobject_cast<QPrintDialog *>(modal);
        if (dialog == nullptr) {
            problems << QStringLiteral("closed %1").arg(modal->windowTitle());
            modal->close();
            return;
        }
        auto *queues = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
        auto *buttons =
            dialog->findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly);
        auto *ranges = dialog->findChild<QWidget *>(QStringLiteral("gbPrintRange"));
        if (queues == nullptr || buttons == nullptr || ranges == nullptr) {
            problems << QStringLiteral("the print dialog's widgets are not found");
            dialog->reject();
            return;
        }
        // The page ranges are hidden just after the dialog opens; a second
        // is more than enough.
        if (!ranges->isHidden() && waiting_.elapsed() < 1000)
            return;
        poll_.stop();
        for (int i = 0; i < queues->count(); ++i)
            queuesOffered << queues->itemText(i);
        pageRangesOffered = !ranges->isHidden();
        if (!queue_.isEmpty())
            queues->setCurrentIndex(queues->findText(queue_));
        buttons->button(button_ == Button::Print ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
            ->click();
    }

    QString queue_;
    Button button_;
    QTimer poll_;
    QElapsedTimer waiting_;
};

QString cupsDir()
{
    return QStringLiteral(TTEST_CUPS_DIR);
}

QStringList jobFiles()
{
    return QDir(cupsDir() + QStringLiteral("/jobs")).entryList({QStringLiteral("*.pdf")});
}

// The name a job had in its queue.
QString jobName(const QString &job)
{
    QFile title(cupsDir() + QStringLiteral("/jobs/") + QString(job).replace(".pdf", ".title"));
    if (!title.open(QIODevice::ReadOnly))
        return QStringLiteral("<no name>");
    return QString::fromUtf8(title.readAll());
}

// The text of a job as pdftotext lays it out.
QStringList jobText(const QString &job)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), cupsDir() + QStringLiteral("/jobs/") + job,
                     QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        return {QStringLiteral("<pdftotext failed>")};
    return PdfLayoutLines(QString::fromUtf8(pdftotext.readAllStandardOutput()));
}

} // namespace

// One press of the print button: the queue picked in the dialog (none: left
// as offered), the button pressed, and the queue that gets the job.
struct Press
{
    const char *pick;
    PrintDialogUser::Button button;
    const char *printsOn;
};
Q_DECLARE_METATYPE(Press)
constexpr auto Print = PrintDialogUser::Button::Print;
constexpr auto Cancel = PrintDialogUser::Button::Cancel;

class TstPrintingCups : public QObject
{
    Q_OBJECT

    std::unique_ptr<PrintingPlatform> platform;
    std::unique_ptr<TForm1> form;

    // Presses the print button (印刷's, or another that prints through the
    // same dialog) with the user answering the dialog. Returns the job that
    // the press sent, "<queue>-<job id>.pdf", or what went wrong.
    QString print(const QString &queue, PrintDialogUser::Button button,
                  QPushButton *printButton = nullptr)
    {
        const QStringList before = jobFiles();
        PrintDialogUser user(queue, button);
        (printButton ? printButton : form->PButton)->click();
        if (!user.problems.isEmpty())
            return user.problems.join(QStringLiteral(", "));
        if (user.queuesOffered != QStringList{"listing", "other"})
            return QStringLiteral("offered ") + user.queuesOffered.join(QStringLiteral(", "));
        if (user.pageRangesOffered)
            return QStringLiteral("page ranges offered");
        if (!QTest::qWaitFor([&] { return jobFiles().size() > before.size(); }, 60000))
            return QStringLiteral("no job within 60 s");
        for (const QString &job : jobFiles()) {
            if (!before.contains(job))
                return job;
        }
        return QStringLiteral("a job went away");
    }

private slots:
    void init()
    {
        platform = std::make_unique<PrintingPlatform>();
        form = std::make_unique<DocumentWindow>(*platform);
        platform->setParentWindow(form.get());
        form->show();
    }

    void cleanup()
    {
        QCOMPARE(platform->errors, QStringList());
        form.reset();
        platform.reset();
    }

    void printsTheSheetsOnTheDefaultQueue()
    {
        typeName(form->EditXLabel, QStringLiteral("身長"));
        typeName(form->EditYLabel, QStringLiteral("体重"));
        typeSheet(form->StringGridX, form->AddXButton, {"170.5", "abc"});
        typeSheet(form->StringGridY, form->AddYButton, {"60"});

        const QString job = print(QString(), PrintDialogUser::Button::Print);
        QVERIFY2(job.startsWith(QLatin1String("listing-")), qPrintable(job));
        QCOMPARE(platform->printDialogs, 1);
        QCOMPARE(jobText(job),
                 (QStringList{"第１変数 = 身長", "", "Data =", "    1:   170.5", "    2:   abc", "",
                              "第２変数 = 体重", "", "Data =", "    1:   60"}));
    }

    // The queue shows the job by the data file's name, "ttest" before any.
    void theJobCarriesTheDataFileName()
    {
        const QString first = print(QString(), PrintDialogUser::Button::Print);
        QVERIFY2(first.startsWith(QLatin1String("listing-")), qPrintable(first));
        QCOMPARE(jobName(first), QStringLiteral("ttest"));

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("身長と体重.dat"));
        QVERIFY(WriteFileBytes(file, "A\r\n1\r\n5\r\nB\r\n1\r\n6\r\n"));
        form->OpenFile(file);
        const QString second = print(QString(), PrintDialogUser::Button::Print);
        QVERIFY2(second.startsWith(QLatin1String("listing-")), qPrintable(second));
        QCOMPARE(jobName(second), QStringLiteral("身長と体重.dat"));
    }

    // 「結果を印刷…」 goes through the same dialog to the same queue as a
    // listing, as one page named for the results (R: t.test(var.equal =
    // TRUE) of the example: −2, interval −5.584 … 1.584).
    void theResultsPrintOnTheListingsQueue()
    {
        typeSheet(form->StringGridX, form->AddXButton, {"1", "2", "3"});
        typeSheet(form->StringGridY, form->AddYButton, {"2", "4", "6"});
        QVERIFY(activated(*form));
        QTest::keyClick(form->CalcButton, Qt::Key_R, Qt::ControlModifier);
        auto *window = form->findChild<ResultsWindow *>();
        QVERIFY(window);
        QTRY_VERIFY(!window->live().IsUpdating() && !window->live().AlternativesPending());
        const QString job = print(QString(), Print, window->printButton());
        QVERIFY2(job.startsWith(QLatin1String("listing-")), qPrintable(job));
        QCOMPARE(platform->printDialogs, 1);
        QCOMPARE(jobName(job), QStringLiteral("ttest 結果"));
        QStringList lines;
        for (const QString &line : jobText(job))
            lines << line.simplified();
        QVERIFY(lines.contains(QStringLiteral("Ｘ変数 Ｙ変数 平均の差")));
        QVERIFY(lines.contains(QStringLiteral("平均の差 Ｘ変数 − Ｙ変数 -2.000 -5.584 1.584")));
        QProcess pdfinfo;
        pdfinfo.start(QStringLiteral("pdfinfo"), {cupsDir() + QStringLiteral("/jobs/") + job});
        QVERIFY(pdfinfo.waitForFinished(30000));
        QVERIFY(QString::fromUtf8(pdfinfo.readAllStandardOutput())
                    .contains(QRegularExpression(QStringLiteral("\\nPages: +1\\n"))));
    }

    // A cancel still prints, on the queue chosen before; a confirmed choice
    // stays for the next listing.
    void cancelKeepsTheQueueChosenBefore_data()
    {
        QTest::addColumn<QList<Press>>("presses");
        QTest::newRow("cancel after picking another queue")
            << QList<Press>{{"other", Cancel, "listing"}};
        QTest::newRow("confirmed choice stays")
            << QList<Press>{{"other", Print, "other"}, {"", Cancel, "other"}};
        QTest::newRow("cancel after picking back")
            << QList<Press>{{"other", Print, "other"}, {"listing", Cancel, "other"}};
    }

    // A cancel still prints, on the queue chosen before; a confirmed choice
    // stays for the next listing.
    void cancelKeepsTheQueueChosenBefore()
    {
        QFETCH(QList<Press>, presses);
        for (const Press &press : presses) {
            const QString job = print(QString::fromUtf8(press.pick), press.button);
            QVERIFY2(job.startsWith(QString::fromUtf8(press.printsOn) + QLatin1Char('-')),
                     qPrintable(job));
        }
    }

    // A second press while the first listing's pages go out: its dialog is
    // shown, and confirming it (after picking the other queue) stops with
    // "現在印刷中です" and changes nothing of the printer that is printing, so
    // the first listing goes out whole and the next one on the same queue.
    void secondPrintWhilePagesGoOutChangesNothing()
    {
        // Qt warns of each change refused by a printer that is printing.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("printer is active|QPrinter")));
        QStringList xs;
        for (int row = 1; row <= 60; ++row)
            xs << QString::number(row);
        typeSheet(form->StringGridX, form->AddXButton, xs);
        auto &pages = dynamic_cast<PagePrinter &>(platform->CurrentPrinter());

        std::unique_ptr<PrintDialogUser> secondUser;
        QTimer whilePrinting;
        connect(&whilePrinting, &QTimer::timeout, this, [&] {
            if (secondUser || !pages.printing())
                return;
            secondUser = std::make_unique<PrintDialogUser>(QStringLiteral("other"),
                                                           PrintDialogUser::Button::Print);
            form->PButton->click();
        });
        whilePrinting.start(0);
        const QString job = print(QString(), PrintDialogUser::Button::Print);
        whilePrinting.stop();

        QVERIFY(secondUser);
        QCOMPARE(secondUser->problems, QStringList());
        QCOMPARE(platform->printDialogs, 2);
        QCOMPARE(platform->errors, QStringList{"現在印刷中です."});
        platform->errors.clear();
        QVERIFY2(job.startsWith(QLatin1String("listing-")), qPrintable(job));
        const QStringList lines = jobText(job);
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^ +\\d+:   \\d+$"))).size(), 60);
        QCOMPARE(lines.constLast(), QStringLiteral("    1:"));

        const QString next = print(QString(), PrintDialogUser::Button::Cancel);
        QVERIFY2(next.startsWith(QLatin1String("listing-")), qPrintable(next));
    }

    // Run with no CUPS server to reach.
    void noDefaultPrinterStopsBeforeTheDialog()
    {
        // Answers a dialog that must not come, so the test cannot hang on it.
        PrintDialogUser user(QString(), PrintDialogUser::Button::Print);
        form->PButton->click();
        QCOMPARE(platform->errors, QStringList{"デフォルト プリンタが存在しません."});
        QCOMPARE(platform->printDialogs, 0);
        QCOMPARE(user.problems, QStringList());
        platform->errors.clear();
    }
};

WINDOW_TEST_MAIN(TstPrintingCups)
#include "tst_printing_cups.moc"
