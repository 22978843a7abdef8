#include "app/grid/SheetScrollBar.h"

#include "app/grid/SheetTableModel.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QSignalBlocker>

SheetScrollBar::SheetScrollBar(QAbstractScrollArea &view, const SheetTableModel &model)
    : QScrollBar(Qt::Vertical, view.verticalScrollBar()->parentWidget()), view_(view), model_(model)
{
    QScrollBar &own = *view_.verticalScrollBar();
    connect(&own, &QAbstractSlider::valueChanged, this, &SheetScrollBar::Sync);
    // The view sets the page step of its bar after its range.
    connect(&own, &QAbstractSlider::rangeChanged, this, &SheetScrollBar::Sync,
            Qt::QueuedConnection);
    // The view lays its bar out in a holder of its own, which this shares.
    own.installEventFilter(this);
    connect(this, &QAbstractSlider::valueChanged, this, &SheetScrollBar::scrollRequested);
    hide();
}

void SheetScrollBar::Sync()
{
    const QScrollBar &own = *view_.verticalScrollBar();
    const bool shown = model_.windowed();
    setVisible(shown);
    if (!shown)
        return;
    const QSignalBlocker quiet(this);
    // Over the view's bar, which the view lays out and goes on scrolling by.
    setGeometry(own.geometry());
    raise();
    const int start = model_.windowStart() - model_.sheet().FixedRows();
    setRange(0, own.maximum() + model_.observationRows() - model_.rowCount());
    setPageStep(own.pageStep());
    setSingleStep(own.singleStep());
    setValue(start + own.value());
}

bool SheetScrollBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        Sync();
    return QScrollBar::eventFilter(watched, event);
}
