// Twenty loads of a data file of 10^6 X and 10^6 Y values such as "51.2345"
// into sheets shown offscreen, each a step of the window's history with the
// bound the window gives it. After each load: what the history holds, and
// the process's memory now and at its peak. Aim: the history never holds
// more than its bound, so the peak stops growing after the first few loads.
//   build/bench/bench_history [ROWS [LOADS]]

#include "analysis/TextToReal.h"
#include "app/grid/TStringGrid.h"
#include "app/history/WindowHistory.h"
#include "app/platform/MessageBox.h"
#include "app/platform/PhysicalMemory.h"
#include "bench/SilentBox.h"
#include "datafile/DataFile.h"
#include "sheets/SampleData.h"
#include "textio/LineFile.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double MiB = 1 << 20;

void fill(SampleSheet &sheet, int rows)
{
    sheet.SetRowCount(rows + 1);
    for (int row = 1; row <= rows; ++row)
        sheet.SetValue(row, QByteArray::number(40 + row % 30) + '.' +
                                QByteArray::number(1000 + row % 9000));
}

// A line of /proc/self/status in MiB: "VmRSS", "VmHWM".
double statusMiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    const int loads = argc > 2 ? std::atoi(argv[2]) : 20;

    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString path = dir.filePath(QStringLiteral("data.dat"));
    {
        SampleData written;
        fill(written.sheetX, rows);
        fill(written.sheetY, rows);
        LineFile file;
        AssignLineFile(file, path);
        SaveDataFile(file, written);
    }

    // The parts of the window that a load changes, as TForm1 makes them.
    SampleDocument document;
    SilentBox messages; // loads show no messages
    QWidget window;
    const NumberTest isNumber = [](QByteArrayView text) { return IsNumberText(text, '.'); };
    TStringGrid gridX(document.model(SampleDocument::Side::X), messages, isNumber, &window);
    TStringGrid gridY(document.model(SampleDocument::Side::Y), messages, isNumber, &window);
    QLineEdit nameBoxX(&window);
    QLineEdit nameBoxY(&window);
    gridX.setGeometry(24, 104, 169, 225);
    gridY.setGeometry(256, 104, 169, 225);
    const size_t bound = WindowHistory::DefaultByteBound(PhysicalMemoryBytes());
    WindowHistory history(window, WindowParts{document, gridX, gridY, nameBoxX, nameBoxY}, bound);
    window.show();
    QApplication::processEvents();

    std::printf("%d + %d rows, %d loads, bound %.1f MiB, at start %.1f MiB resident\n", rows, rows,
                loads, static_cast<double>(bound) / MiB, statusMiB("VmRSS"));
    std::printf("load  history holds  resident  peak\n");
    bool withinBound = true;
    // The kernel's VmHWM may lag behind a resident size it has seen.
    double peak = 0;
    for (int load = 1; load <= loads; ++load) {
        LineFile file;
        AssignLineFile(file, path);
        history.Load(LoadDataFile(file, document.data()));
        QApplication::processEvents();
        const size_t held = history.HeldBytes();
        withinBound = withinBound && held <= bound;
        const double resident = statusMiB("VmRSS");
        peak = std::max({peak, resident, statusMiB("VmHWM")});
        std::printf("%4d  %9.1f MiB  %8.1f  %6.1f MiB\n", load, static_cast<double>(held) / MiB,
                    resident, peak);
    }

    int undone = 0;
    while (history.undoAction()->isEnabled()) {
        history.Undo();
        ++undone;
    }
    std::printf("the last %d loads undo\n", undone);
    return withinBound && undone > 0 ? 0 : 1;
}
