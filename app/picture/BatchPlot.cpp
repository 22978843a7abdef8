/*
 * Makes the picture of a data file in one pass: the output is checked, the samples loaded, the
 * estimates computed, and the picture data built and written. Paired and unpaired samples take
 * separate branches, which share the axis title, style and size worked out before them. A refusal
 * or failed load ends the run at once, while an exception from the later work becomes Run's result
 * through the form.
 */
#include "app/picture/BatchPlot.h"

#include "app/cli/SortingWhileLoading.h"
#include "app/picture/PairedPicture.h"
#include "app/picture/PictureData.h"
#include "estimation/Estimate.h"
#include "estimation/PairedEstimates.h"
#include "textio/Cp932.h"

BatchPlot::BatchPlot(QString dataFile, QString plotFile, PictureFormat format, char decimalMark,
                     QFont font, BatchPlotOptions options)
    : form_(std::move(dataFile), std::move(plotFile), decimalMark), format_(format),
      font_(std::move(font)), options_(std::move(options))
{
}

bool BatchPlot::Run()
{
    DataFileSamples samples;
    SortingWhileLoading sorting(options_.confidence);
    // The short circuit matters: a refused output ends the run before the data file is loaded. A
    // paired run passes no sorter, as its branch never takes the sorted summary.
    if (!form_.refuseOutput() || !form_.load(samples, options_.paired ? nullptr : &sorting))
        return false;
    try {
        const SampleValues &x = samples.valuesX;
        const SampleValues &y = samples.valuesY;
        PictureChoices choices = options_.choices;
        // A title that was given wins even when it is empty; only an absent one falls back to the
        // file's header.
        choices.axisTitle = options_.axisTitle.value_or(FromCp932(samples.valueTitle));
        PictureStyle style = PictureStyle::Light(font_);
        if (options_.fontPoints > 0)
            style = style.WithFontPoints(options_.fontPoints);
        const QSizeF size = options_.size.isEmpty() ? DefaultPictureSize
                                                    : LogicalPictureSize(format_, options_.size);
        if (options_.paired) {
            // Element 0 holds no value, so the count is one less than the size: 11 elements are 10
            // values.
            const PairedValues pairs = PairRows(x, static_cast<int32_t>(x.size()) - 1, y,
                                                static_cast<int32_t>(y.size()) - 1);
            PictureData data = MakePairedPictureData(
                Estimate(pairs.x, pairs.n, pairs.y, pairs.n, options_.confidence),
                EstimatePaired(pairs, options_.confidence), pairs, samples.nameX, samples.nameY,
                form_.decimalMark());
            data.choices = choices;
            WritePictureFile(form_.output(), format_, data, style, size);
            return true;
        }
        const auto nx = static_cast<int32_t>(x.size()) - 1;
        const auto ny = static_cast<int32_t>(y.size()) - 1;
        // The bootstrap distribution beside the interval, as the window draws it.
        const Estimates estimates = EstimateWithAlternatives(
            x, nx, y, ny, options_.confidence, BatchResampling({}, nx, ny), sorting.takeSummaryX());
        PictureData data =
            MakePictureData(estimates, samples.nameX, samples.nameY, x, y, form_.decimalMark());
        data.choices = choices;
        WritePictureFile(form_.output(), format_, data, style, size);
        return true;
    } catch (...) {
        // Must be called inside the handler, since std::current_exception gives the exception only
        // while it is being handled.
        return form_.failedWork(std::current_exception());
    }
}
