#include "app/picture/BatchPlot.h"

#include "analysis/ReportOnDataFile.h"
#include "app/cli/CollectedDataFile.h"
#include "app/picture/PictureData.h"
#include "estimation/Estimates.h"
#include "textio/ErrorBoxText.h"
#include "textio/FileIdentity.h"

BatchPlot::BatchPlot(QString dataFile, QString plotFile, PictureFormat format, char decimalMark,
                     QFont font)
    : dataFile_(std::move(dataFile)), plotFile_(std::move(plotFile)), format_(format),
      decimalMark_(decimalMark), font_(std::move(font))
{
}

bool BatchPlot::Run()
{
    failureText_.clear();
    if (FileIdentity::OfName(plotFile_).SameFileAs(FileIdentity::OfName(dataFile_))) {
        failureText_ = ReportOnDataFileText(plotFile_);
        return false;
    }
    try {
        CollectedDataFile collected;
        if (std::optional<QByteArray> invalid =
                LoadAndCollect(dataFile_, decimalMark_, collected)) {
            failureText_ = std::move(*invalid);
            return false;
        }
        const SampleValues &x = collected.valuesX;
        const SampleValues &y = collected.valuesY;
        const Estimates estimates =
            Estimate(x, static_cast<int32_t>(x.size()) - 1, collected.data.nameX, y,
                     static_cast<int32_t>(y.size()) - 1, collected.data.nameY);
        WritePictureFile(plotFile_, format_, MakePictureData(estimates, x, y, decimalMark_),
                         PictureStyle::Light(font_), DefaultPictureSize);
        return true;
    } catch (const std::exception &failure) {
        failureText_ = ErrorBoxText(failure);
        return false;
    }
}
