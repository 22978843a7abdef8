#pragma once

#include "app/picture/PictureData.h"

#include <QDialog>

class QLabel;

// The guide F1 opens in 結果: how to read the picture (what each mark is,
// which difference the right-hand axis shows and where its zero lies) and
// the window's keys. It blocks nothing, and follows the picture's choices.
//   X Ｘ変数, Y Ｙ変数, not swapped → "… 平均の差 Ｘ変数 − Ｙ変数 …、0 は Ｙ変数 の平均の高さ…"
class ResultsGuide : public QDialog
{
    Q_OBJECT

public:
    explicit ResultsGuide(QWidget *parent);

    void Show(const PictureData &picture);
    QString text() const;

private:
    QLabel *label_;
};
