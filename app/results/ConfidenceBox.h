#pragma once

#include <QComboBox>

// The results window's 「信頼水準」: 90, 95 or 99 % offered, any level
// strictly between 0 and 100 % typed (ConfidenceText::OfPercent). A typed
// text that is no level gives way to the level held, once the box is left
// or Return pressed.
//   "99.5" Return → chosen(0.995), shows "99.5%"   "100" Return → shows the level held
class ConfidenceBox : public QComboBox
{
    Q_OBJECT

public:
    ConfidenceBox(long double confidence, QWidget *parent = nullptr);

    long double confidence() const { return confidence_; }

signals:
    void chosen(long double confidence);

private:
    void take(const QString &text);
    void showLevel(long double confidence);

    long double confidence_;
};
