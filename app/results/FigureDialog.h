#pragma once

#include "app/picture/PictureFile.h"

#include <QDialog>
#include <QSizeF>
#include <QString>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;

// 「図の大きさ」: what 画像を保存… asks before it writes, for a figure in a
// paper: the size (pixels for PNG; millimetres for SVG and PDF, with one
// and two columns of a journal's page offered), the font size in points,
// and the value axis's title (the data's value title, as an import brought it).
//   Pdf, 「二段（175 mm）」 chosen → size 175 × 117 mm
class FigureDialog : public QDialog
{
    Q_OBJECT

public:
    struct Answer
    {
        QSizeF size; // in the format's units
        double fontPoints = 10;
        QString axisTitle;
    };

    // Widths offered for SVG and PDF, in millimetres.
    static constexpr double OneColumn = 85;
    static constexpr double TwoColumns = 175;

    FigureDialog(PictureFormat format, const Answer &proposed, QWidget *parent);

    Answer answer() const;
    QComboBox *widthChoice() const { return widths_; }
    QDoubleSpinBox *widthBox() const { return width_; }
    QDoubleSpinBox *heightBox() const { return height_; }
    QDoubleSpinBox *fontBox() const { return font_; }
    QLineEdit *titleBox() const { return title_; }

private:
    QComboBox *widths_ = nullptr;
    QDoubleSpinBox *width_;
    QDoubleSpinBox *height_;
    QDoubleSpinBox *font_;
    QLineEdit *title_;
};
