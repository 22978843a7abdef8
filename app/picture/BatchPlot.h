#pragma once

#include "app/picture/PictureChoices.h"
#include "app/picture/PictureFile.h"

#include <QByteArray>
#include <QFont>
#include <QString>

// ttest --plot DATAFILE OUTFILE: the results picture of a data file, without
// a window. It loads and collects as ttest --report does (and so fails as it
// does, with the window's message), estimates, and writes the picture in
// the format given, on a white background; nothing is written unless the
// whole picture is, and a previous file of that name is then left as it was.
// Needs a QGuiApplication (the offscreen platform serves) for its fonts.
//   the sleep data → true, a PNG of 1440 × 960 pixels
// A failure's line names the file it concerns, as --report's does:
//   row 3 of X holding abc → false, "ttest: a.dat: Error ===>  Cells[1,3] = abc", no file
//   --plot a.png a.png     → false, "ttest: a.png: 計算結果をデータファイルに書くことはで
//                            きません: a.png"
// What may be chosen of --plot's picture; an empty size or a font size of
// 0 keeps the default.
struct BatchPlotOptions
{
    QSizeF size; // in the format's units (LogicalPictureSize)
    double fontPoints = 0;
    PictureChoices choices;
    long double confidence = 0.95L;
};

class BatchPlot
{
public:
    // font: the face of the words in the picture.
    BatchPlot(QString dataFile, QString plotFile, PictureFormat format, char decimalMark,
              QFont font, BatchPlotOptions options = {});

    bool Run();
    // After a failed run, the line for standard error (without its line
    // end): "ttest: ", the file, ": ", the text the window would show.
    const QString &failureLine() const { return failureLine_; }

private:
    bool fail(const QString &file, const QString &text);

    QString dataFile_;
    QString plotFile_;
    PictureFormat format_;
    char decimalMark_;
    QFont font_;
    BatchPlotOptions options_;
    QString failureLine_;
};
