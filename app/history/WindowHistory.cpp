#include "app/history/WindowHistory.h"

#include "app/keys/WindowKeys.h"

#include "app/grid/LongTextBox.h"
#include "app/grid/TStringGrid.h"
#include "app/grid/TypedText.h"
#include "app/history/CellEditCommand.h"
#include "app/history/EntryRowCommand.h"
#include "app/history/LoadCommand.h"
#include "app/history/NameEditCommand.h"
#include "app/history/PasteCommand.h"
#include "app/history/ReplaceSheetCommand.h"
#include "app/history/RowCommand.h"
#include "app/history/RowTextsCommand.h"
#include "app/history/StackEntry.h"
#include "app/history/StepGroup.h"
#include "sheets/HalfWidthDigits.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A focus that goes to another window (a dialog, a menu) and comes back is no
// new visit.
bool leavesTheWindow(const QFocusEvent &focus)
{
    return focus.reason() == Qt::ActiveWindowFocusReason || focus.reason() == Qt::PopupFocusReason;
}

} // namespace

WindowHistory::WindowHistory(QWidget &window, WindowParts parts, size_t byteBound)
    : parts_(parts), byteBound_(byteBound),
      undoAction_(stack_.createUndoAction(this, QStringLiteral("元に戻す"))),
      redoAction_(stack_.createRedoAction(this, QStringLiteral("やり直し"))),
      names_{NameVisit{&parts.nameBoxX, SampleDocument::Side::X, false, {}},
             NameVisit{&parts.nameBoxY, SampleDocument::Side::Y, false, {}}}
{
    stack_.setUndoLimit(Limit);
    // The stack's own connections would undo outside the window's error
    // handling and before an open visit is a step; the window runs Undo and
    // Redo instead.
    disconnect(undoAction_, &QAction::triggered, &stack_, nullptr);
    disconnect(redoAction_, &QAction::triggered, &stack_, nullptr);
    undoAction_->setShortcuts(KeySequencesOf(WindowCommand::Undo));
    redoAction_->setShortcuts(KeySequencesOf(WindowCommand::Redo));
    for (QAction *action : {undoAction_, redoAction_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        window.addAction(action);
    }
    for (TStringGrid *grid : {&parts_.gridX, &parts_.gridY}) {
        connect(
            grid, &TStringGrid::typingEdited, this,
            [this, grid](int row, const QByteArray &before, const QByteArray &after) {
                if (!stepping_)
                    push(std::make_unique<CellEditCommand>(grid->sheetModel(), row, before, after));
            });
        connect(grid, &TStringGrid::entryRowTyped, this,
                [this, grid](int row, const QByteArray &text) {
                    if (!stepping_)
                        push(std::make_unique<EntryRowCommand>(grid->sheetModel(), row, text));
                });
        // Line edits take Ctrl+Z for their own undo before any shortcut, so
        // the window's keys are watched in each box.
        connect(grid, &TStringGrid::typingBoxOpened, this,
                [this](QLineEdit *box) { box->installEventFilter(this); });
    }
    // A name changed in the document is shown in its box, unless the box
    // holds it already: as typed, or as the document's bytes show.
    connect(&parts_.document, &SampleDocument::changed, this, [this](SampleDocument::Parts what) {
        if (!(what & (SampleDocument::NameX | SampleDocument::NameY)))
            return;
        for (NameVisit &visit : names_) {
            const QByteArray &name = parts_.document.name(visit.side);
            if (!LongTextBox::Shows(*visit.box, name) &&
                (LongTextBox::IsStandIn(*visit.box) || TypedTextToCp932(visit.box->text()) != name))
                LongTextBox::Show(*visit.box, name);
        }
    });
    for (NameVisit &visit : names_) {
        visit.box->installEventFilter(this);
        // Text dropped on a name box without the focus changes the name
        // outside any visit: a step of its own, after the visits open.
        connect(visit.box, &QLineEdit::textEdited, this, [this, &visit](const QString &text) {
            if (visit.open || stepping_)
                return;
            step([this, &visit, &text] {
                SampleDocument &document = parts_.document;
                QByteArray before = document.name(visit.side);
                document.SetName(visit.side, TypedTextToCp932(text));
                push(std::make_unique<NameEditCommand>(*visit.box, document, visit.side,
                                                       std::move(before),
                                                       document.name(visit.side)));
            });
        });
    }
}

template <typename Op> void WindowHistory::step(Op op)
{
    const Focus focus = focusNow();
    reportVisits();
    parts_.gridX.DropEmptyEntryRow();
    parts_.gridY.DropEmptyEntryRow();
    stepping_ = true;
    try {
        op();
    } catch (...) {
        stepping_ = false;
        giveFocusBack(focus);
        restartVisits();
        throw;
    }
    stepping_ = false;
    giveFocusBack(focus);
    restartVisits();
}

void WindowHistory::restartVisits()
{
    parts_.gridX.RestartTyping();
    parts_.gridY.RestartTyping();
    parts_.gridX.ForgetEntryRowGone();
    parts_.gridY.ForgetEntryRowGone();
    for (NameVisit &visit : names_)
        visit.text = parts_.document.name(visit.side);
}

WindowHistory::Focus WindowHistory::focusNow() const
{
    QWidget *focused = QApplication::focusWidget();
    for (TStringGrid *grid : {&parts_.gridX, &parts_.gridY})
        if (focused && (focused == grid || grid->isAncestorOf(focused)))
            return {grid, nullptr};
    return {nullptr, focused};
}

void WindowHistory::giveFocusBack(const Focus &focus)
{
    // A typing box taken away with the focus (its row gone, a load's reset)
    // hands it on to the next control in the tab chain, where the next key
    // would press a button.
    QWidget *focused = QApplication::focusWidget();
    if (focus.grid) {
        if (focused != focus.grid && !focus.grid->isAncestorOf(focused))
            focus.grid->setFocus();
    } else if (focus.control && focused != focus.control) {
        focus.control->setFocus();
    }
}

size_t WindowHistory::DefaultByteBound(size_t physicalMemory)
{
    if (physicalMemory == 0)
        return MaxByteBound;
    return std::min(MaxByteBound, physicalMemory / 8);
}

void WindowHistory::push(std::unique_ptr<HistoryStep> step)
{
    // The stack's push begins with the step's redo; one that throws never
    // joins the stack and goes here.
    auto entry = std::make_unique<StackEntry>(std::move(step));
    stack_.push(entry.get());
    entry.release();
    keepWithinBound();
}

const StackEntry &WindowHistory::entry(int index) const
{
    return static_cast<const StackEntry &>(*stack_.command(index));
}

size_t WindowHistory::HeldBytes() const
{
    size_t total = 0;
    for (int i = 0; i < stack_.count(); ++i)
        total += entry(i).HeldBytes();
    return total;
}

void WindowHistory::keepWithinBound()
{
    // Right after a push every step is done and there is none to redo, so
    // the steps kept are the newest that fit, and at least the one pushed.
    const int count = stack_.count();
    int first = count - 1;
    size_t total = entry(first).HeldBytes();
    while (first > 0 && total + entry(first - 1).HeldBytes() <= byteBound_)
        total += entry(--first).HeldBytes();
    if (first == 0)
        return;
    std::vector<std::pair<std::shared_ptr<HistoryStep>, size_t>> kept;
    for (int i = first; i < count; ++i)
        kept.emplace_back(entry(i).step(), entry(i).HeldBytes());
    // The stack deletes its entries without undoing them; the kept steps
    // live on in the new ones.
    stack_.clear();
    for (auto &[step, bytes] : kept) {
        auto done = std::make_unique<StackEntry>(std::move(step), bytes);
        stack_.push(done.get());
        done.release();
    }
}

void WindowHistory::reportVisits()
{
    parts_.gridX.ReportTyping();
    parts_.gridY.ReportTyping();
    for (NameVisit &visit : names_)
        reportName(visit);
}

void WindowHistory::reportName(NameVisit &visit)
{
    const QByteArray &name = parts_.document.name(visit.side);
    if (!visit.open || name == visit.text)
        return;
    push(std::make_unique<NameEditCommand>(*visit.box, parts_.document, visit.side, visit.text,
                                           name));
    visit.text = name;
}

void WindowHistory::InsertRow(TStringGrid &grid)
{
    step([this, &grid] {
        const SampleSheet &sheet = grid.sheet();
        // Refused before it is a step.
        sheet.RequireRoomForRow();
        push(std::make_unique<RowCommand>(
            grid.sheetModel(), RowCommand::Kind::Insertion, sheet.InsertionRow(),
            SampleSheet::InsertedValue.toByteArray(), sheet.CurrentCell()));
    });
}

void WindowHistory::DeleteRow(TStringGrid &grid, const QObject *pressed)
{
    // With the empty row Return added current, the deletion is that row's
    // going, already done as the focus left it for the button, or as the step
    // begins.
    const bool entryRowGoes = grid.EntryRowGoesFor(pressed);
    step([this, &grid, entryRowGoes] {
        const SampleSheet &sheet = grid.sheet();
        if (entryRowGoes || !sheet.DeleteDropsRow())
            return;
        const SampleSheet::Cell current = sheet.CurrentCell();
        push(std::make_unique<RowCommand>(grid.sheetModel(), RowCommand::Kind::Deletion,
                                          current.row, sheet.Value(current.row).toByteArray(),
                                          current));
    });
}

void WindowHistory::Load(SampleData loaded)
{
    Replace(std::move(loaded), QStringLiteral("読出"));
}

void WindowHistory::Replace(SampleData replacement, const QString &stepName)
{
    step([this, &replacement, &stepName] {
        push(std::make_unique<LoadCommand>(parts_, std::move(replacement), stepName));
    });
}

WindowHistory::NameVisit &WindowHistory::nameOf(const TStringGrid &grid)
{
    return names_[&grid == &parts_.gridX ? 0 : 1];
}

void WindowHistory::Paste(TStringGrid &grid, const TStringGrid::ColumnPaste &paste)
{
    step([this, &grid, &paste] {
        const QString text =
            paste.replacing ? QStringLiteral("置き換えて貼り付け") : QStringLiteral("貼り付け");
        std::vector<std::unique_ptr<HistoryStep>> steps;
        // Refused before it is a step.
        if (paste.replacing) {
            steps.push_back(std::make_unique<ReplaceSheetCommand>(
                grid.sheetModel(), grid.sheet().WithValues(paste.texts), text));
        } else {
            grid.sheet().RequirePasteable(paste.row, paste.texts.size());
            steps.push_back(
                std::make_unique<PasteCommand>(grid.sheetModel(), paste.row, paste.texts));
        }
        const NameVisit &name = nameOf(grid);
        const QByteArray &held = parts_.document.name(name.side);
        if (paste.name && *paste.name != held)
            steps.push_back(std::make_unique<NameEditCommand>(*name.box, parts_.document, name.side,
                                                              held, *paste.name));
        if (steps.size() == 1)
            push(std::move(steps.front()));
        else
            push(std::make_unique<StepGroup>(text, std::move(steps)));
    });
}

void WindowHistory::Clear(TStringGrid &grid)
{
    step([this, &grid] {
        const SampleSheet &sheet = grid.sheet();
        if (sheet.RowCount() == 2 && sheet.Value(1).isEmpty())
            return;
        push(std::make_unique<ReplaceSheetCommand>(grid.sheetModel(), sheet.WithValues({}),
                                                   QStringLiteral("シートを空にする")));
    });
}

void WindowHistory::ConvertToHalfWidth(TStringGrid &grid)
{
    step([this, &grid] {
        SampleSheet::RowTexts changes = HalfWidthChanges(grid.sheet());
        if (changes.rows.empty())
            return;
        push(std::make_unique<RowTextsCommand>(QStringLiteral("数字を半角に直す"),
                                               grid.sheetModel(), std::move(changes)));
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
        if (IsKeyOf(WindowCommand::Undo, key))
            return visit.box->isUndoAvailable();
        return key.matches(QKeySequence::Redo) && visit.box->isRedoAvailable();
    }
    return false;
}

bool WindowHistory::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        const auto &key = static_cast<const QKeyEvent &>(*event);
        if ((!IsKeyOf(WindowCommand::Undo, key) && !IsKeyOf(WindowCommand::Redo, key)) ||
            leftToTheBox(watched, key))
            return false;
        // A key the window's action let through had nothing to undo (redo);
        // the box's own undo would go behind the history's back.
        if (event->type() == QEvent::KeyPress)
            return true;
        // An open visit is a step before the action looks for one to undo.
        // Unaccepted, the key goes on to the window's shortcut.
        reportVisits();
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
                visit.text = parts_.document.name(visit.side);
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
