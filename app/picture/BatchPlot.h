#pragma once

#include "app/cli/BatchForm.h"
#include "app/picture/PictureChoices.h"
#include "app/picture/PictureFile.h"

#include <QByteArray>
#include <QFont>
#include <QString>

#include <optional>

// ttest --plot DATAFILE OUTFILE: the results picture of a data file, without
// a window. It follows the batch forms' skeleton (BatchForm), so it refuses
// what ttest --report refuses and fails as it does, with the window's
// message; it estimates, and writes the picture in
// the format given, on a white background; nothing is written unless the
// whole picture is, and a previous file of that name is then left as it was.
// Needs a QGuiApplication (the offscreen platform serves) for its fonts.
//   the sleep data → true, a PNG of 1440 × 960 pixels
// A failure's line names the file it concerns, as --report's does:
//   row 3 of X holding abc → false, "ttest: a.dat: Error ===>  Cells[1,3] = abc", no file
//   --plot a.png a.png     → false, "ttest: a.png: 計算結果をデータファイルに書くことはで
//                            きません: a.png"
//   a named pipe p.png     → false, "ttest: p.png: 通常のファイルではありません（…）.", at once

// What may be chosen of --plot's picture; an empty size or a font size of
// 0 keeps the default.
struct BatchPlotOptions
{
    QSizeF size; // in the format's units (LogicalPictureSize)
    double fontPoints = 0;
    PictureChoices choices;
    // The value axis's title; none: the text file's value column header,
    // as the window takes it from the same file.
    std::optional<QString> axisTitle;
    long double confidence = 0.95L;
    bool paired = false; // the pairs and their differences (PairedPicture)
};

class BatchPlot
{
public:
    // font: the face of the words in the picture.
    // paired: the picture of row i of X paired with row i of Y
    // (DrawPairedPicture), every value collected as 計算 collects it.
    BatchPlot(QString dataFile, QString plotFile, PictureFormat format, char decimalMark,
              QFont font, BatchPlotOptions options = {});

    bool Run();
    // After a failed run, the line for standard error (without its line
    // end): "ttest: ", the file, ": ", the text the window would show.
    const QString &failureLine() const { return form_.failureLine(); }
    // The columns of a text file of columns (--x, --y, --group …).
    void SetColumns(ColumnOptions columns) { form_.setColumns(std::move(columns)); }

private:
    BatchForm form_;
    PictureFormat format_;
    QFont font_;
    BatchPlotOptions options_;
};
