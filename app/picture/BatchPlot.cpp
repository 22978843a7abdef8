#include "app/picture/BatchPlot.h"

#include "app/picture/PairedPicture.h"
#include "app/picture/PictureData.h"
#include "estimation/Estimate.h"
#include "estimation/PairedEstimates.h"

BatchPlot::BatchPlot(QString dataFile, QString plotFile, PictureFormat format, char decimalMark,
                     QFont font, bool paired)
    : form_(std::move(dataFile), std::move(plotFile), decimalMark), format_(format),
      font_(std::move(font)), paired_(paired)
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
        if (paired_) {
            const PairedValues pairs = PairRows(x, static_cast<int32_t>(x.size()) - 1, y,
                                                static_cast<int32_t>(y.size()) - 1);
            WritePictureFile(form_.output(), format_,
                             MakePairedPictureData(Estimate(pairs.x, pairs.n, pairs.y, pairs.n),
                                                   EstimatePaired(pairs), pairs, samples.nameX,
                                                   samples.nameY, form_.decimalMark()),
                             PictureStyle::Light(font_), DefaultPictureSize);
            return true;
        }
        const auto nx = static_cast<int32_t>(x.size()) - 1;
        const auto ny = static_cast<int32_t>(y.size()) - 1;
        Estimates estimates = Estimate(x, nx, y, ny);
        // The bootstrap distribution beside the interval, as the window draws it.
        EstimateAlternatives(estimates, x, nx, y, ny);
        WritePictureFile(
            form_.output(), format_,
            MakePictureData(estimates, samples.nameX, samples.nameY, x, y, form_.decimalMark()),
            PictureStyle::Light(font_), DefaultPictureSize);
        return true;
    } catch (...) {
        return form_.failedWork(std::current_exception());
    }
}
