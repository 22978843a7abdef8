#include "app/results/ResultsOpener.h"

#include "app/grid/TStringGrid.h"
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
    source_.window.addAction(open_);
    source_.gridX.AddMenuAction(open_);
    source_.gridY.AddMenuAction(open_);
}

ResultsOpener::~ResultsOpener() = default;

void ResultsOpener::Open()
{
    if (!window_)
        window_ = std::make_unique<ResultsWindow>(source_, platform_, &source_.window);
    window_->Open();
}
