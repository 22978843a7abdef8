// 読出 and 計算 through the main window as the program makes it (offscreen),
// with its file dialogs answered at once, for the user's waits at the largest
// sizes:
//
//   bench_window DATAFILE REPORT
//
// Prints the time of 読出 (the load through the window, sheets shown), of
// 計算 from the report dialog's answer to the done message with the report
// on disk (fsync, rename) and the values released, and the process's peak
// memory (VmHWM).

#include "app/platform/Platform.h"
#include "app/window/TForm1.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Answers every file dialog at once with one name; any box is a broken run.
class AnsweringPlatform : public Platform
{
public:
    QString answer;
    Clock::time_point answered;
    bool failed = false;

    void ShowError(const QString &message) override
    {
        std::fprintf(stderr, "error box: %s\n", qPrintable(message));
        failed = true;
    }
    void ShowMessage(QByteArrayView) override
    {
        std::fprintf(stderr, "unexpected message box\n");
        failed = true;
    }
    std::optional<ColumnChoice> ChooseColumns(const TextTable &,
                                              const ColumnChoice &proposal) override
    {
        return proposal;
    }
    bool HasDefaultPrinter() override { return false; }
    void ExecutePrintDialog() override {}
    LinePrinter &CurrentPrinter() override { throw std::logic_error("no printer here"); }
    QPagedPaintDevice *CurrentPrinterPages() override { return nullptr; }
    void SetPrintJobName(const QString &) override {}

protected:
    std::optional<QString> ShowFileDialog(FileDialogKind, const QString &, const QString &,
                                          const QString &) override
    {
        answered = Clock::now();
        return answer;
    }
};

// The peak resident memory of this process, in MiB.
double peakMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_window DATAFILE REPORT\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    AnsweringPlatform platform;
    SampleDocument document;
    TForm1 form(platform, document);
    form.show();
    QApplication::processEvents();

    const auto loading = Clock::now();
    form.OpenFile(QString::fromLocal8Bit(argv[1]));
    QApplication::processEvents();
    const double loadMs = msSince(loading);
    const double loadPeak = peakMiB();

    platform.answer = QString::fromLocal8Bit(argv[2]);
    form.CalcButton->click();
    const double calculationMs = msSince(platform.answered);
    if (platform.failed)
        return 1;
    std::printf("load %.1f ms (peak %.0f MiB), calculation from the dialog to done %.1f ms "
                "(peak %.0f MiB)\n",
                loadMs, loadPeak, calculationMs, peakMiB());
    return 0;
}
