/*
 * Builds a form from a proposed size, font size and axis title, and reads the answer back from its
 * boxes. The picture format decides the unit: PNG gets pixel boxes only, the other formats
 * millimetre boxes with a choice of column widths. That choice and the width box are kept in step
 * in both directions by two connections.
 */
#include "app/results/FigureDialog.h"

#include "app/grid/Cp932Validator.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

QDoubleSpinBox *sizeBox(bool pixels, double value)
{
    // Decimals and range come before the value, because a spin box rounds and clamps what it is
    // given: with its default maximum of 99.99, a width of 175 would be cut.
    auto *box = new QDoubleSpinBox;
    box->setDecimals(pixels ? 0 : 1);
    box->setRange(pixels ? 100 : 20, pixels ? 10000 : 1000);
    box->setSuffix(pixels ? QStringLiteral(" px") : QStringLiteral(" mm"));
    box->setValue(value);
    return box;
}

} // namespace

FigureDialog::FigureDialog(PictureFormat format, const Answer &proposed, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("図の大きさ"));
    const bool pixels = format == PictureFormat::Png;
    width_ = sizeBox(pixels, proposed.size.width());
    height_ = sizeBox(pixels, proposed.size.height());
    font_ = new QDoubleSpinBox;
    font_->setDecimals(1);
    font_->setRange(5, 40);
    font_->setSingleStep(0.5);
    font_->setSuffix(QStringLiteral(" pt"));
    font_->setValue(proposed.fontPoints);
    title_ = new QLineEdit(proposed.axisTitle);
    title_->setPlaceholderText(QStringLiteral("なし"));
    // The data keep it, in CP932 as the names.
    title_->setValidator(new Cp932Validator(title_));

    auto *form = new QFormLayout;
    // For PNG widths_ stays null, and so does what widthChoice returns.
    if (!pixels) {
        widths_ = new QComboBox;
        widths_->addItem(QStringLiteral("一段（85 mm）"), OneColumn);
        widths_->addItem(QStringLiteral("二段（175 mm）"), TwoColumns);
        // Zero marks the entry for a width of one's own; choosing it changes neither box.
        widths_->addItem(QStringLiteral("幅を打つ"), 0.0);
        const double proposedWidth = proposed.size.width();
        // Done before the connections are made, so that opening the dialog keeps the proposed
        // height instead of replacing it by two thirds of the width.
        widths_->setCurrentIndex(proposedWidth == OneColumn    ? 0
                                 : proposedWidth == TwoColumns ? 1
                                                               : 2);
        // A journal's column: the height follows at two thirds of the width.
        connect(widths_, &QComboBox::currentIndexChanged, this, [this] {
            const double width = widths_->currentData().toDouble();
            if (width > 0) {
                width_->setValue(width);
                // For 85 mm this is 56.67, rounded to 57.
                height_->setValue(std::round(width * 2 / 3));
            }
        });
        connect(width_, &QDoubleSpinBox::valueChanged, this, [this](double width) {
            const int index = width == OneColumn ? 0 : width == TwoColumns ? 1 : 2;
            if (widths_->currentIndex() != index) {
                // Without the blocker, typing 85 would count as choosing the one-column entry and
                // overwrite a height already typed. Even typing 850 passes through 85 on its way.
                const QSignalBlocker blocker(widths_);
                widths_->setCurrentIndex(index);
            }
        });
        form->addRow(QStringLiteral("段の幅"), widths_);
    }
    form->addRow(QStringLiteral("幅"), width_);
    form->addRow(QStringLiteral("高さ"), height_);
    form->addRow(QStringLiteral("文字の大きさ"), font_);
    form->addRow(QStringLiteral("値の軸の題"), title_);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("保存"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    // The dialog becomes the parent of the boxes created without one, and deletes them with
    // itself.
    setLayout(form);
}

FigureDialog::Answer FigureDialog::answer() const
{
    // Reads the boxes as they stand, whether the dialog was accepted or cancelled, so the caller
    // has to look at the dialog's result first.
    return {QSizeF(width_->value(), height_->value()), font_->value(), title_->text()};
}
