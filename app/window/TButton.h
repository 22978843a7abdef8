#pragma once

#include <QPushButton>

// A push button that Return and Enter press while it has the focus, as Space
// does, wherever it sits (Qt presses only a dialog's default buttons so).
class TButton : public QPushButton
{
public:
    TButton(const QString &caption, QWidget *parent);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
