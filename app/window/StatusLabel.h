#pragma once

#include <QLabel>

// The status line (MsgLabel). Assistive technology reads it as a notification
// named 状態 whose text is the status, and each new status is announced as
// that notification showing anew, so a screen reader speaks
// "計算を終了しました" wherever the focus is. Over AT-SPI, Qt passes the
// announcement on as object:state-changed:showing, which screen readers
// (Orca) present for a notification whatever has the focus; a label's name
// change is spoken only while the label has the focus, and Qt's bridge drops
// Alert events.
//   ShowStatus("計算を始めます")  → shown, sized to it, announced
//   ShowStatus("計算を始めます")  → again: nothing announced
//   ShowStatus("")                → emptied, nothing announced
class StatusLabel : public QLabel
{
public:
    StatusLabel(const QString &caption, QWidget *parent);

    void ShowStatus(const QString &text);
};
