#include "app/picture/BatchPlot.h"

#include "analysis/ReportOnDataFile.h"
#include "app/cli/BatchFailureLine.h"
#include "app/cli/CollectedDataFile.h"
#include "app/picture/PictureData.h"
#include "estimation/Estimates.h"
#include "textio/Cp932.h"
#include "textio/ErrorBoxText.h"
#include "textio/FileIdentity.h"
#include "textio/SystemErrors.h"

BatchPlot::BatchPlot(QString dataFile, QString plotFile, PictureFormat format, char decimalMark,
                     QFont font, BatchPlotOptions options)
    : dataFile_(std::move(dataFile)), plotFile_(std::move(plotFile)), format_(format),
      decimalMark_(decimalMark), font_(std::move(font)), options_(std::move(options))
{
}

bool BatchPlot::fail(const QString &file, const QString &text)
{
    failureLine_ = BatchFailureLine(file, text);
    return false;
}

bool BatchPlot::Run()
{
    failureLine_.clear();
    if (FileIdentity::OfName(plotFile_).SameFileAs(FileIdentity::OfName(dataFile_)))
        return fail(plotFile_, FromCp932(ReportOnDataFileText(plotFile_)));
    CollectedDataFile collected;
    if (std::optional<QString> failure = LoadAndCollect(dataFile_, decimalMark_, collected))
        return fail(dataFile_, *failure);
    try {
        const SampleValues &x = collected.valuesX;
        const SampleValues &y = collected.valuesY;
        const Estimates estimates =
            Estimate(x, static_cast<int32_t>(x.size()) - 1, collected.data.nameX, y,
                     static_cast<int32_t>(y.size()) - 1, collected.data.nameY, options_.confidence);
        PictureData data = MakePictureData(estimates, x, y, decimalMark_);
        data.choices = options_.choices;
        PictureStyle style = PictureStyle::Light(font_);
        if (options_.fontPoints > 0)
            style = style.WithFontPoints(options_.fontPoints);
        const QSizeF size = options_.size.isEmpty() ? DefaultPictureSize
                                                    : LogicalPictureSize(format_, options_.size);
        WritePictureFile(plotFile_, format_, data, style, size);
        return true;
    } catch (const EInOutError &failure) {
        // Only the picture's file is open once the data is collected.
        return fail(plotFile_, ErrorBoxUnicodeText(failure));
    } catch (const std::exception &failure) {
        return fail(dataFile_, ErrorBoxUnicodeText(failure));
    }
}
