/*
 * Keeps one copy of the picture's data and draws from it afresh for each paint and each copy to
 * the clipboard. Show replaces the data, rewords the description and asks for a repaint. The
 * screen follows the widget's palette, while the clipboard gets a light style whatever the screen
 * shows.
 */
#include "app/results/PictureView.h"

#include "app/picture/PictureDescription.h"
#include "app/picture/PictureFile.h"
#include "app/picture/PictureStyle.h"
#include "app/picture/ResultsPicture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

PictureView::PictureView(QWidget *parent)
    : QWidget(parent), copy_(new QAction(QStringLiteral("画像をコピー"), this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("結果の図"));
    copy_->setShortcut(QKeySequence::Copy);
    // Ctrl+C acts here just while this view has the focus, which it therefore accepts by Tab and
    // by click.
    copy_->setShortcutContext(Qt::WidgetShortcut);
    connect(copy_, &QAction::triggered, this, &PictureView::CopyPicture);
    addAction(copy_);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void PictureView::Show(const PictureData &data)
{
    data_ = data;
    setAccessibleDescription(DescribePicture(data_));
    update();
}

void PictureView::CopyPicture()
{
    const PictureStyle style = PictureStyle::Light(font());
    const QSizeF size = this->size();
    auto *mime = new QMimeData;
    mime->setImageData(PictureImage(data_, style, size));
    mime->setData(QStringLiteral("image/svg+xml"),
                  RenderPicture(PictureFormat::Svg, data_, style, size));
    // The clipboard takes ownership of mime; the program that pastes picks the form it can read.
    QApplication::clipboard()->setMimeData(mime);
}

void PictureView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DrawResultsPicture(painter, rect(), data_, PictureStyle::ForPalette(palette(), font()));
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void PictureView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // paintEvent reads the palette and font each time, so a repaint is enough.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        update();
}

void PictureView::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The focus frame is part of the painting, so it appears with a repaint.
    update();
}

void PictureView::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}
