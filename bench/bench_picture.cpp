// The results picture's drawing time at 10^3, 10^5 and 10^7 values per
// sample: the picture's data made from the collected values and their
// estimates (the sorted dots, or the density strip beyond DotLimit), then
// the drawing itself at 720 × 480 onto an image as the screen shows it (1×)
// and as a PNG is drawn (2×). The estimates, which the window makes on its
// worker thread before, are timed apart. Then the results window's update at
// 10^6 and 10^7 values per sample: the copy of a changed sheet taken on the
// user-interface thread, and the update's run on the worker (collection,
// estimates, the picture's data). Prints the median, fastest and slowest of
// each.
//   build/bench/bench_picture

#include "app/picture/PictureData.h"
#include "app/picture/PictureStyle.h"
#include "app/picture/ResultsPicture.h"
#include "app/results/ResultsRun.h"
#include "bench/BenchTiming.h"
#include "estimation/Estimate.h"
#include "sheets/SampleSheet.h"
#include "textio/Cp932.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int Repeats = 5;

void print(const char *what, long n, std::vector<double> ms)
{
    const Timing t = Spread(std::move(ms));
    std::printf("%-34s n %-9ld median %8.2f ms   fastest %8.2f ms   slowest %8.2f ms\n", what, n,
                t.median, t.fastest, t.slowest);
}

SampleValues normalValues(int32_t n, double mean, double sd, unsigned seed)
{
    std::mt19937_64 random(seed);
    std::normal_distribution<double> normal(mean, sd);
    SampleValues values(static_cast<size_t>(n) + 1, 0);
    for (int32_t i = 1; i <= n; ++i)
        values.set(static_cast<size_t>(i), std::round(normal(random) * 1e4) / 1e4);
    return values;
}

double drawOnce(const PictureData &data, const PictureStyle &style, qreal scale)
{
    const QSizeF size(720, 480);
    QImage image(static_cast<int>(size.width() * scale), static_cast<int>(size.height() * scale),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    return TimeMs([&] {
        QPainter painter(&image);
        DrawResultsPicture(painter, QRectF(QPointF(0, 0), size), data, style);
    });
}

void drawingTimes(int32_t n, const PictureStyle &style)
{
    const SampleValues x = normalValues(n, 51.2, 8.5, 1);
    const SampleValues y = normalValues(n, 54.0, 9.5, 2);
    std::vector<double> estimate, prepare, screen, png, total;
    for (int i = 0; i < Repeats; ++i) {
        Estimates estimates;
        estimate.push_back(TimeMs([&] { estimates = Estimate(x, n, y, n); }));
        PictureData data;
        const double made = TimeMs([&] {
            data = MakePictureData(estimates, Cp932("Ｘ変数"), Cp932("Ｙ変数"), x, y, '.');
        });
        prepare.push_back(made);
        screen.push_back(drawOnce(data, style, 1));
        png.push_back(drawOnce(data, style, 2));
        total.push_back(made + screen.back());
    }
    print("estimates (worker, before)", n, estimate);
    print("picture data from the values", n, prepare);
    print("drawing at 1x", n, screen);
    print("drawing at 2x", n, png);
    print("data + drawing at 1x", n, total);
}

SampleSheet sheetOf(int32_t n, unsigned seed)
{
    std::mt19937_64 random(seed);
    std::normal_distribution<double> normal(51.2, 8.5);
    SampleSheet sheet(Cp932("   X  ="));
    sheet.SetRowCount(static_cast<long long>(n) + 1);
    char text[32];
    for (int32_t row = 1; row <= n; ++row) {
        const int length = std::snprintf(text, sizeof text, "%.4f", normal(random));
        sheet.SetValue(row, QByteArrayView(text, length));
    }
    return sheet;
}

void updateTimes(int32_t n)
{
    const SampleSheet x = sheetOf(n, 3);
    const SampleSheet y = sheetOf(n, 4);
    std::vector<double> copy, run;
    for (int i = 0; i < Repeats; ++i) {
        std::shared_ptr<const SampleSheet> copied;
        copy.push_back(TimeMs([&] { copied = std::make_shared<const SampleSheet>(x); }));
        // One sheet changed: it is collected anew, the other brought along
        // with its figures.
        ResultsRun::Side changed;
        changed.sheet = copied;
        changed.name = Cp932("Ｘ変数");
        ResultsRun::Side fresh;
        fresh.sheet = std::make_shared<const SampleSheet>(y);
        const ResultsRun::Outcome before = ResultsRun(fresh, fresh, '.')();
        ResultsRun::Side kept;
        kept.collected = before.y;
        kept.figures = before.figuresY;
        kept.name = Cp932("Ｙ変数");
        run.push_back(TimeMs([&] { ResultsRun(changed, kept, '.')(); }));
    }
    print("update: copy of the changed sheet", n, copy);
    print("update: run on the worker", n, run);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const PictureStyle style = PictureStyle::Light(QGuiApplication::font());
    for (const int32_t n : {1'000, 100'000, 10'000'000})
        drawingTimes(n, style);
    for (const int32_t n : {1'000'000, 10'000'000})
        updateTimes(n);
    return 0;
}
