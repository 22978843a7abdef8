#pragma once

#include <QPushButton>

// A push button that Return and Enter press while it has the focus, as Space
// does, wherever it sits (Qt presses only a dialog's default buttons so). A
// button made with ReturnKey::Ignored takes neither key: the focus lands on
// 終  了 after every 計算, and a Return meant for the sheets must not close
// the window.
//   Return on 計  算 → clicked    Return on 終  了 (Ignored) → nothing
//   Space on either → clicked
class TButton : public QPushButton
{
public:
    enum class ReturnKey { Presses, Ignored };

    TButton(const QString &caption, QWidget *parent, ReturnKey returnKey = ReturnKey::Presses);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ReturnKey returnKey_;
};
