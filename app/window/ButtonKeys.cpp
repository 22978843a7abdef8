#include "app/window/ButtonKeys.h"

#include "app/grid/TStringGrid.h"
#include "app/window/HelpWindow.h"
#include "app/window/TForm1.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QKeyCombination SaveKey(Qt::CTRL | Qt::Key_S);
const QKeyCombination LoadKey(Qt::CTRL | Qt::Key_O);
const QKeyCombination PrintKey(Qt::CTRL | Qt::Key_P);
const QKeyCombination CalcKey(Qt::Key_F9);
const QKeyCombination AddKey(Qt::Key_Insert);
const QKeyCombination DeleteKey(Qt::CTRL | Qt::Key_Delete);
const QKeyCombination HelpKey(Qt::Key_F1);

} // namespace

ButtonKeys::ButtonKeys(TForm1 &window)
    : QObject(&window), window_(window), gridX_(window.StringGridX), gridY_(window.StringGridY),
      lastSheet_(window.StringGridX)
{
    addKey(SaveKey, false, &ButtonKeys::save);
    addKey(LoadKey, false, &ButtonKeys::load);
    addKey(PrintKey, false, &ButtonKeys::print);
    addKey(CalcKey, false, &ButtonKeys::calculate);
    addKey(AddKey, true, &ButtonKeys::add);
    addKey(DeleteKey, true, &ButtonKeys::remove);
    addKey(HelpKey, false, &ButtonKeys::showHelp);

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (TStringGrid *sheet = sheetOf(now))
            lastSheet_ = sheet;
    });
    // Qt leaves Ctrl+Delete to the window's shortcuts even in a line edit,
    // whose own key it is too; in the name boxes it deletes the word.
    window.EditXLabel->installEventFilter(this);
    window.EditYLabel->installEventFilter(this);
}

void ButtonKeys::addKey(QKeyCombination key, bool repeats, void (ButtonKeys::*run)())
{
    auto *action = new QAction(this);
    action->setShortcut(QKeySequence(key));
    action->setShortcutContext(Qt::WindowShortcut);
    action->setAutoRepeat(repeats);
    connect(action, &QAction::triggered, this, run);
    window_.addAction(action);
}

TStringGrid *ButtonKeys::sheetOf(const QWidget *widget) const
{
    const auto within = [widget](const QWidget *grid) {
        return grid && widget && (widget == grid || grid->isAncestorOf(widget));
    };
    if (within(gridX_))
        return window_.StringGridX;
    if (within(gridY_))
        return window_.StringGridY;
    return nullptr;
}

void ButtonKeys::press(QPushButton &button)
{
    TStringGrid *focused = sheetOf(QApplication::focusWidget());
    for (TStringGrid *grid : {window_.StringGridX, window_.StringGridY}) {
        grid->ReportTyping();
        grid->DropEmptyEntryRow(&button);
    }
    // The row taken away may have taken its typing box, and the focus, along.
    if (focused && !sheetOf(QApplication::focusWidget()))
        focused->setFocus(Qt::OtherFocusReason);
    button.click();
}

void ButtonKeys::pressOnSheet(QPushButton &xButton, QPushButton &yButton)
{
    press(lastSheet_ == window_.StringGridY ? yButton : xButton);
}

void ButtonKeys::save()
{
    press(*window_.SaveButton);
}

void ButtonKeys::load()
{
    press(*window_.LoadButton);
}

void ButtonKeys::print()
{
    press(*window_.PButton);
}

void ButtonKeys::calculate()
{
    press(*window_.CalcButton);
}

void ButtonKeys::add()
{
    pressOnSheet(*window_.AddXButton, *window_.AddYButton);
}

void ButtonKeys::remove()
{
    pressOnSheet(*window_.DelXButton, *window_.DelYButton);
}

void ButtonKeys::showHelp()
{
    if (!help_)
        help_ = new HelpWindow(window_);
    help_->show();
    help_->raise();
    help_->activateWindow();
}

bool ButtonKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto &key = static_cast<const QKeyEvent &>(*event);
        if (QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())) ==
            DeleteKey) {
            // Accepted, the key goes to the box as a key press.
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
