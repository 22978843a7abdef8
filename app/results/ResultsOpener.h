#pragma once

#include "app/results/ResultsSource.h"

#include <QObject>
#include <QPointer>

class Platform;
class QAction;
class ResultsWindow;

// What the main window needs of the results window: the action
// 「結果とグラフ…」 (Ctrl+R anywhere in the main window, and an item of each
// sheet's context menu, which the main window adds), which opens the window
// or raises it. The window is made the first time it is asked for, a child
// of the main window, which owns it; it follows the data only while open.
class ResultsOpener : public QObject
{
public:
    ResultsOpener(ResultsSource source, Platform &platform);
    ~ResultsOpener() override;

    QAction *openAction() const { return open_; }
    // Null until the window is first opened.
    ResultsWindow *window() const;
    void Open();

private:
    ResultsSource source_;
    Platform &platform_;
    QAction *open_;
    QPointer<ResultsWindow> window_;
};
