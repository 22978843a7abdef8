/*
 * Leads each trigger of the action to Open, which uses one window again and again.
 */
#include "app/results/ResultsOpener.h"

#include "app/keys/WindowKeys.h"
#include "app/results/ResultsWindow.h"

#include <QAction>

ResultsOpener::ResultsOpener(ResultsSource source, Platform &platform)
    : source_(source), platform_(platform),
      open_(new QAction(QStringLiteral("結果とグラフ…"), this))
{
    open_->setShortcuts(KeySequencesOf(WindowCommand::Results));
    open_->setShortcutContext(Qt::WindowShortcut);
    connect(open_, &QAction::triggered, this, &ResultsOpener::Open);
    // The shortcut works only once the action belongs to a widget of the window.
    source_.window.addAction(open_);
}

ResultsOpener::~ResultsOpener() = default;

void ResultsOpener::Open()
{
    // The pointer turns null if the window is destroyed, and then a new one is made.
    if (!window_)
        window_ = new ResultsWindow(source_, platform_, &source_.window);
    window_->Open();
}

ResultsWindow *ResultsOpener::window() const
{
    return window_;
}
