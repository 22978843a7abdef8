#pragma once

#include "app/picture/PictureData.h"

#include <QWidget>

class QAction;

// The results picture on the screen, drawn by DrawResultsPicture in the
// window's palette (light or dark) and at the screen's pixel ratio. It takes
// the focus; Ctrl+C, or 画像をコピー in its menu, copies the picture as an
// image (and as SVG) in the light colours a document wants. Screen readers
// hear its name, 結果の図, and a description of what it shows in words.
class PictureView : public QWidget
{
public:
    explicit PictureView(QWidget *parent = nullptr);

    void Show(const PictureData &data);
    const PictureData &data() const { return data_; }
    // What Ctrl+C puts on the clipboard: the picture at this view's size.
    void CopyPicture();
    QAction *copyAction() const { return copy_; }

    QSize sizeHint() const override { return {420, 440}; }
    QSize minimumSizeHint() const override { return {360, 260}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    PictureData data_;
    QAction *copy_;
};
