/*
 * Every way of entering a level ends in take, which keeps the last valid level in confidence_,
 * rewrites the box from it and emits chosen only when the level changed.
 */
#include "app/results/ConfidenceBox.h"

#include "app/cli/ConfidenceText.h"

#include <QLineEdit>

ConfidenceBox::ConfidenceBox(long double confidence, QWidget *parent)
    : QComboBox(parent), confidence_(confidence)
{
    setEditable(true);
    // Typed as it is: no item completes it, none is added.
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // Room for "99.95%".
    setMinimumContentsLength(6);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    addItems({QStringLiteral("90%"), QStringLiteral("95%"), QStringLiteral("99%")});
    showLevel(confidence_);
    setAccessibleName(QStringLiteral("信頼水準"));
    setToolTip(QStringLiteral("表の区間、図のひげ、コピーと文の信頼水準です。0 と 100 の間の % を"
                              "打つこともできます。計算の結果報告は変わりません。"));
    // Return on an offered level can raise both signals; the second take finds the level already
    // held and emits nothing.
    connect(this, &QComboBox::textActivated, this, &ConfidenceBox::take);
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] { take(lineEdit()->text()); });
}

void ConfidenceBox::take(const QString &text)
{
    const std::optional<long double> typed = ConfidenceText::OfPercent(text);
    const bool change = typed && *typed != confidence_;
    if (typed)
        confidence_ = *typed;
    // Run for an unreadable text too, which is how the held level comes back.
    showLevel(confidence_);
    if (change)
        emit chosen(confidence_);
}

void ConfidenceBox::showLevel(long double confidence)
{
    const QString text = ConfidenceText::Percent(confidence) + u'%';
    // An offered level is the current item, so that ↑ and ↓ go on from it.
    setCurrentIndex(findText(text));
    setEditText(text);
}
