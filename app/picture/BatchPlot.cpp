#include "app/picture/BatchPlot.h"

#include "app/picture/PictureData.h"
#include "estimation/Estimate.h"

BatchPlot::BatchPlot(QString dataFile, QString plotFile, PictureFormat format, char decimalMark,
                     QFont font)
    : form_(std::move(dataFile), std::move(plotFile), decimalMark), format_(format),
      font_(std::move(font))
{
}

bool BatchPlot::Run()
{
    DataFileSamples samples;
    if (!form_.refuseOutput() || !form_.load(samples))
        return false;
    try {
        const SampleValues &x = samples.valuesX;
        const SampleValues &y = samples.valuesY;
        const Estimates estimates =
            Estimate(x, static_cast<int32_t>(x.size()) - 1, y, static_cast<int32_t>(y.size()) - 1);
        WritePictureFile(
            form_.output(), format_,
            MakePictureData(estimates, samples.nameX, samples.nameY, x, y, form_.decimalMark()),
            PictureStyle::Light(font_), DefaultPictureSize);
        return true;
    } catch (...) {
        return form_.failedWork(std::current_exception());
    }
}
