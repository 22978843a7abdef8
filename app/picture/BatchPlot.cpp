#include "app/picture/BatchPlot.h"

#include "analysis/CalculationRun.h"
#include "analysis/ReportOnDataFile.h"
#include "app/picture/PictureData.h"
#include "datafile/DataFile.h"
#include "estimation/Estimates.h"
#include "textio/ErrorBoxText.h"
#include "textio/FileIdentity.h"
#include "textio/LineFile.h"

#include <QGuiApplication>

BatchPlot::BatchPlot(QString dataFile, QString plotFile, PictureFormat format, char decimalMark)
    : dataFile_(std::move(dataFile)), plotFile_(std::move(plotFile)), format_(format),
      decimalMark_(decimalMark)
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
        LineFile file;
        AssignLineFile(file, dataFile_);
        const SampleData loaded = LoadDataFile(file, SampleData());
        SampleValues valuesX;
        SampleValues valuesY;
        if (std::optional<QByteArray> invalid =
                CollectSamples(loaded, valuesX, valuesY, decimalMark_)) {
            failureText_ = std::move(*invalid);
            return false;
        }
        const auto nx = static_cast<int32_t>(valuesX.size()) - 1;
        const auto ny = static_cast<int32_t>(valuesY.size()) - 1;
        const Estimates estimates = Estimate(valuesX, nx, loaded.nameX, valuesY, ny, loaded.nameY);
        WritePictureFile(plotFile_, format_,
                         MakePictureData(estimates, valuesX, valuesY, decimalMark_),
                         PictureStyle::Light(QGuiApplication::font()), DefaultPictureSize);
        return true;
    } catch (const std::exception &failure) {
        failureText_ = ErrorBoxText(failure);
        return false;
    }
}
