#include "app/cli/BatchReport.h"
#include "app/cli/BatchSummary.h"
#include "app/cli/CommandLine.h"
#include "app/cli/NoDisplayGuard.h"
#include "app/cli/TerminalText.h"
#include "app/picture/BatchPlot.h"
#include "app/platform/QtPlatform.h"
#include "app/window/ApplicationTitle.h"
#include "app/window/FontSubstitutes.h"
#include "app/window/OpenAtStartUp.h"
#include "app/window/TForm1.h"
#include "textio/Cp932.h"
#include "textio/DecimalMark.h"
#include "textio/ErrorBoxText.h"
#include "textio/IoCodeOfErrno.h"
#include "textio/SystemErrors.h"
#include "textio/WriteAll.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

namespace {

enum ExitStatus { Success = 0, Failure = 1, UsageError = 2 };

void printLine(int descriptor, const QByteArray &utf8)
{
    WriteTerminalLine(descriptor, Cp932(utf8.constData()));
}

// The batch forms end here once their output is complete (on disk, or all
// out on standard output) or their failure said: the system takes the loaded
// data, the threads and Qt's objects back at exit, faster than a teardown
// frees them one by one.
[[noreturn]] void exitWithoutTeardown(ExitStatus status)
{
    std::_Exit(status);
}

// ttest --report: no window and no display, the core only.
int runReport(const CommandLine &command, int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    BatchReport report(command.dataFile(), command.reportFile(), ReadDecimalMark());
    report.SetColumns(command.columns());
    const bool complete = report.Run();
    if (!report.noticeLine().isEmpty())
        WriteTerminalLine(STDERR_FILENO, report.noticeLine());
    if (complete)
        exitWithoutTeardown(Success);
    WriteTerminalLine(STDERR_FILENO, report.failureLine());
    exitWithoutTeardown(Failure);
}

// ttest --summary: the estimates on standard output, nothing there on a failure.
int runSummary(const CommandLine &command, int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    BatchSummary summary(command.dataFile(), ReadDecimalMark(), command.confidence(),
                         command.summaryFormat(), TerminalCodeset(), command.paired(),
                         command.resampling());
    summary.SetColumns(command.columns());
    if (!summary.Run()) {
        WriteTerminalLine(STDERR_FILENO, summary.failureLine());
        exitWithoutTeardown(Failure);
    }
    const QByteArray &output = summary.output();
    if (const int error =
            WriteAll(STDOUT_FILENO, output.constData(), static_cast<size_t>(output.size()))) {
        // Worded as --report words a failed write to standard output.
        WriteTerminalLine(STDERR_FILENO, ErrorBoxText(EInOutError(IoCodeOfErrno(error))));
        exitWithoutTeardown(Failure);
    }
    exitWithoutTeardown(Success);
}

// ttest --plot: the picture without a window. Qt's offscreen platform gives
// the fonts whether or not there is a display, so the file is the same
// either way.
int runPlot(const CommandLine &command, int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's remarks on the session as its platform starts (no XDG_RUNTIME_DIR,
    // say) are not the run's: standard error carries only a failure.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtCriticalMsg || type == QtFatalMsg) {
                const QByteArray line = text.toLocal8Bit() + '\n';
                WriteAll(STDERR_FILENO, line.constData(), static_cast<size_t>(line.size()));
            }
        });
    QGuiApplication application(argc, argv);
    qInstallMessageHandler(previous);
    // The words in the main window's face, as the results window shows them.
    InstallFontSubstitutes();
    const CommandLine::PlotOptions &asked = command.plotOptions();
    BatchPlotOptions options;
    options.size = asked.size;
    options.fontPoints = asked.fontPoints;
    options.axisTitle = asked.axisTitle;
    options.choices.words =
        asked.english ? PictureChoices::Words::English : PictureChoices::Words::Japanese;
    options.choices.interval =
        asked.welch ? PictureChoices::Interval::Welch : PictureChoices::Interval::Student;
    options.confidence = command.confidence();
    options.paired = command.paired();
    BatchPlot plot(command.dataFile(), command.plotFile(), *PictureFormatOf(command.plotFile()),
                   ReadDecimalMark(), QFont(QStringLiteral("ＭＳ Ｐゴシック")), options);
    plot.SetColumns(command.columns());
    if (plot.Run())
        exitWithoutTeardown(Success);
    WriteTerminalLine(STDERR_FILENO, plot.failureLine());
    exitWithoutTeardown(Failure);
}

int runWindow(const CommandLine &command, int argc, char *argv[])
{
    std::optional<QApplication> application;
    {
        NoDisplayGuard guard;
        application.emplace(argc, argv);
    }
    application->setWindowIcon(QIcon(QStringLiteral(":/icons/ttest.png")));
    InstallFontSubstitutes();
    // Qt's own dialogs speak Japanese too, where Qt's translations are installed.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ja"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application->installTranslator(&qtTexts);

    QtPlatform platform(ApplicationTitle(QString::fromLocal8Bit(argv[0])));
    SampleDocument document;
    TForm1 form(platform, document);
    platform.setParentWindow(&form);
    form.show();
    if (!command.dataFile().isEmpty())
        OpenAtStartUp(form, command.dataFile());
    return application->exec();
}

} // namespace

// Each thread that allocates gets an arena of its own from glibc, up to eight
// per processor, and each arena holds up to 64 MiB of address space: on many
// cores that alone outgrows a 1 GiB address-space limit under which the
// largest report fits. The workers allocate little and seldom, so two
// arenas serve them all.
void capMallocArenas()
{
    mallopt(M_ARENA_MAX, 2);
}

int main(int argc, char *argv[])
{
    capMallocArenas();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine command = CommandLine::Parse(arguments);

    // Qt takes none of the arguments: they are all the program's own.
    int qtArgc = 1;
    switch (command.action()) {
    case CommandLine::Action::Help:
        printLine(STDOUT_FILENO, CommandLine::HelpText(JapaneseMessages()).chopped(1));
        return Success;
    case CommandLine::Action::Version:
        printLine(STDOUT_FILENO, CommandLine::VersionLine());
        return Success;
    case CommandLine::Action::UsageError:
        if (command.badConfidence())
            printLine(STDERR_FILENO,
                      CommandLine::ConfidenceLine(JapaneseMessages(), *command.badConfidence()));
        printLine(STDERR_FILENO, CommandLine::UsageLine(JapaneseMessages()));
        return UsageError;
    case CommandLine::Action::Report:
        return runReport(command, qtArgc, argv);
    case CommandLine::Action::Summary:
        return runSummary(command, qtArgc, argv);
    case CommandLine::Action::Plot:
        return runPlot(command, qtArgc, argv);
    case CommandLine::Action::Window:
        break;
    }
    return runWindow(command, qtArgc, argv);
}
