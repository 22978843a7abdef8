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

#include "AnsweringPlatform.h"
#include "app/window/TForm1.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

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
