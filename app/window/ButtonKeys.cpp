/*
 * Turns key strokes into button clicks. The constructor puts one QAction per command on the
 * window; the slots for buttons end in press(), while the help key shows a window instead. press()
 * first settles the typing in both sheets and then clicks, so whatever is connected to the button
 * runs as for the mouse. Insert and Ctrl+Delete choose between the X and Y button by lastSheet_,
 * which follows the application's focus changes. An event filter on the name boxes holds
 * Ctrl+Delete back from the shortcut there.
 */
#include "app/window/ButtonKeys.h"

#include "app/grid/TStringGrid.h"
#include "app/window/HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

ButtonKeys::ButtonKeys(QWidget &window, TStringGrid &gridX, TStringGrid &gridY,
                       const QList<QLineEdit *> &nameBoxes, Buttons buttons)
    : QObject(&window), window_(window), sheetX_(gridX), sheetY_(gridY), buttons_(buttons),
      gridX_(&gridX), gridY_(&gridY), lastSheet_(&gridX)
{
    addKey(WindowCommand::Save, &ButtonKeys::save);
    addKey(WindowCommand::Load, &ButtonKeys::load);
    addKey(WindowCommand::Print, &ButtonKeys::print);
    addKey(WindowCommand::Calculate, &ButtonKeys::calculate);
    addKey(WindowCommand::Add, &ButtonKeys::add);
    addKey(WindowCommand::Delete, &ButtonKeys::remove);
    addKey(WindowCommand::Help, &ButtonKeys::showHelp);

    // Focus going to a button or a name box leaves lastSheet_ as it was, so Insert pressed there
    // still acts on the sheet used last, or on X if none was.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (TStringGrid *sheet = sheetOf(now))
            lastSheet_ = sheet;
    });
    // Qt leaves Ctrl+Delete to the window's shortcuts even in a line edit,
    // whose own key it is too; in the name boxes it deletes the word.
    for (QLineEdit *box : nameBoxes)
        box->installEventFilter(this);
}

void ButtonKeys::addKey(WindowCommand command, void (ButtonKeys::*run)())
{
    auto *action = new QAction(this);
    action->setShortcuts(KeySequencesOf(command));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setAutoRepeat(KeyOf(command).repeats);
    connect(action, &QAction::triggered, this, run);
    window_.addAction(action);
}

TStringGrid *ButtonKeys::sheetOf(const QWidget *widget) const
{
    // The QPointer turns null once its sheet is destroyed, so a focus change during the window's
    // destruction neither touches a dead sheet nor hands out its reference.
    const auto within = [widget](const QWidget *grid) {
        return grid && widget && (widget == grid || grid->isAncestorOf(widget));
    };
    if (within(gridX_))
        return &sheetX_;
    if (within(gridY_))
        return &sheetY_;
    return nullptr;
}

void ButtonKeys::press(QPushButton &button)
{
    // Read before the loop, because afterwards the focus may no longer show which sheet it was in.
    TStringGrid *focused = sheetOf(QApplication::focusWidget());
    for (TStringGrid *grid : {&sheetX_, &sheetY_}) {
        grid->ReportTyping();
        grid->DropEmptyEntryRow(&button);
    }
    // The row taken away may have taken its typing box, and the focus, along.
    if (focused && !sheetOf(QApplication::focusWidget()))
        focused->setFocus(Qt::OtherFocusReason);
    // click() does nothing on a disabled button, but the sheets have been settled by then all the
    // same.
    button.click();
}

void ButtonKeys::pressOnSheet(QPushButton &xButton, QPushButton &yButton)
{
    press(lastSheet_ == &sheetY_ ? yButton : xButton);
}

void ButtonKeys::save()
{
    press(buttons_.save);
}

void ButtonKeys::load()
{
    press(buttons_.load);
}

void ButtonKeys::print()
{
    press(buttons_.print);
}

void ButtonKeys::calculate()
{
    press(buttons_.calculate);
}

void ButtonKeys::add()
{
    pressOnSheet(buttons_.addX, buttons_.addY);
}

void ButtonKeys::remove()
{
    pressOnSheet(buttons_.deleteX, buttons_.deleteY);
}

void ButtonKeys::showHelp()
{
    // Made on the first F1 and reused while it exists. Its menu items are read from the X sheet.
    if (!help_)
        help_ = new HelpWindow(window_, sheetX_);
    help_->show();
    help_->raise();
    help_->activateWindow();
}

bool ButtonKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        if (IsKeyOf(WindowCommand::Delete, static_cast<const QKeyEvent &>(*event))) {
            // Accepted, the key goes to the box as a key press.
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
