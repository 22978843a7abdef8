#include "app/history/WindowHistory.h"

#include "app/grid/TStringGrid.h"
#include "app/history/CellEditCommand.h"
#include "app/history/LoadCommand.h"
#include "app/history/NameEditCommand.h"
#include "app/history/RowCommand.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <iterator>

namespace {

const QKeyCombination UndoKey(Qt::ControlModifier, Qt::Key_Z);
const QKeyCombination RedoKeys[] = {
    QKeyCombination(Qt::ControlModifier, Qt::Key_Y),
    QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z)};

QKeyCombination combinationOf(const QKeyEvent &key)
{
    return QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key()));
}

bool isRedoKey(QKeyCombination combination)
{
    return std::find(std::begin(RedoKeys), std::end(RedoKeys), combination) != std::end(RedoKeys);
}

// A focus that goes to another window (a dialog, a menu) and comes back is no
// new visit.
bool leavesTheWindow(const QFocusEvent &focus)
{
    return focus.reason() == Qt::ActiveWindowFocusReason || focus.reason() == Qt::PopupFocusReason;
}

} // namespace

WindowHistory::WindowHistory(QWidget &window, WindowParts parts)
    : window_(window), parts_(parts), undoAction_(new QAction(this)),
      redoAction_(new QAction(this)), names_{
                                          NameVisit{&parts.nameBoxX, &parts.data.nameX, false, {}},
                                          NameVisit{&parts.nameBoxY, &parts.data.nameY, false, {}}}
{
    stack_.setUndoLimit(Limit);
    undoAction_->setShortcut(QKeySequence(UndoKey));
    redoAction_->setShortcuts({QKeySequence(RedoKeys[0]), QKeySequence(RedoKeys[1])});
    for (QAction *action : {undoAction_, redoAction_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        window_.addAction(action);
    }
    for (TStringGrid *grid : {&parts_.gridX, &parts_.gridY})
        grid->setTypingObserver([this, grid](int row, QByteArray before, QByteArray after) {
            if (!stepping_)
                stack_.push(new CellEditCommand(*grid, row, std::move(before), std::move(after)));
        });
    // Line edits take Ctrl+Z for their own undo before any shortcut, and the
    // typing boxes come and go: the window's keys and the name boxes' visits
    // are watched among the application's events.
    qApp->installEventFilter(this);
}

WindowHistory::~WindowHistory()
{
    for (TStringGrid *grid : {&parts_.gridX, &parts_.gridY})
        grid->setTypingObserver({});
}

template <typename Op> void WindowHistory::step(Op op)
{
    reportVisits();
    stepping_ = true;
    try {
        op();
    } catch (...) {
        stepping_ = false;
        restartVisits();
        throw;
    }
    stepping_ = false;
    restartVisits();
}

void WindowHistory::reportVisits()
{
    parts_.gridX.ReportTyping();
    parts_.gridY.ReportTyping();
    for (NameVisit &visit : names_)
        reportName(visit);
}

void WindowHistory::restartVisits()
{
    parts_.gridX.RestartTyping();
    parts_.gridY.RestartTyping();
    for (NameVisit &visit : names_)
        visit.text = *visit.name;
}

void WindowHistory::reportName(NameVisit &visit)
{
    if (!visit.open || *visit.name == visit.text)
        return;
    stack_.push(new NameEditCommand(*visit.box, *visit.name, visit.text, *visit.name));
    visit.text = *visit.name;
    // The box's own undo would now go behind the step's back.
    visit.box->setText(visit.box->text());
}

void WindowHistory::InsertRow(TStringGrid &grid)
{
    step([this, &grid] {
        const SampleSheet &sheet = grid.sheet();
        const SampleSheet::Cell current = sheet.CurrentCell();
        const int row = sheet.InsertionRow();
        grid.InsertRow();
        stack_.push(new RowCommand(grid, RowCommand::Kind::Insertion, row,
                                   sheet.Value(row).toByteArray(), current));
    });
}

void WindowHistory::DeleteRow(TStringGrid &grid)
{
    step([this, &grid] {
        const SampleSheet &sheet = grid.sheet();
        if (!sheet.DeleteDropsRow())
            return;
        const SampleSheet::Cell current = sheet.CurrentCell();
        const QByteArray text = sheet.Value(current.row).toByteArray();
        grid.DeleteRow();
        stack_.push(new RowCommand(grid, RowCommand::Kind::Deletion, current.row, text, current));
    });
}

void WindowHistory::Load(SampleData loaded)
{
    step([this, &loaded] { stack_.push(new LoadCommand(parts_, std::move(loaded))); });
}

void WindowHistory::Record(const std::function<QUndoCommand *()> &change)
{
    step([this, &change] {
        if (QUndoCommand *done = change())
            stack_.push(done);
    });
}

void WindowHistory::Undo()
{
    step([this] { stack_.undo(); });
}

void WindowHistory::Redo()
{
    step([this] { stack_.redo(); });
}

bool WindowHistory::leftToTheBox(QObject *watched, const QKeyEvent &key) const
{
    for (const NameVisit &visit : names_) {
        if (watched != visit.box)
            continue;
        if (combinationOf(key) == UndoKey)
            return visit.box->isUndoAvailable();
        return key.matches(QKeySequence::Redo) && visit.box->isRedoAvailable();
    }
    return false;
}

bool WindowHistory::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        const auto &key = static_cast<const QKeyEvent &>(*event);
        const QKeyCombination combination = combinationOf(key);
        if (combination != UndoKey && !isRedoKey(combination))
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != &window_ || leftToTheBox(watched, key))
            return false;
        // Unaccepted, the key goes on to the window's shortcut.
        event->ignore();
        return true;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        for (NameVisit &visit : names_) {
            if (watched != visit.box)
                continue;
            const auto &focus = static_cast<const QFocusEvent &>(*event);
            if (event->type() == QEvent::FocusIn && !visit.open) {
                visit.open = true;
                visit.text = *visit.name;
            } else if (event->type() == QEvent::FocusOut && !leavesTheWindow(focus)) {
                reportName(visit);
                visit.open = false;
            }
        }
        return false;
    default:
        return false;
    }
}
