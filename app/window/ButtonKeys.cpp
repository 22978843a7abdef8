#include "app/window/ButtonKeys.h"

#include "app/grid/TStringGrid.h"
#include "app/window/HelpWindow.h"
#include "app/window/TForm1.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

const QKeySequence ButtonKeys::SaveKey(Qt::CTRL | Qt::Key_S);
const QKeySequence ButtonKeys::LoadKey(Qt::CTRL | Qt::Key_O);
const QKeySequence ButtonKeys::PrintKey(Qt::CTRL | Qt::Key_P);
const QKeySequence ButtonKeys::CalcKey(Qt::Key_F9);
const QKeySequence ButtonKeys::AddKey(Qt::Key_Insert);
const QKeySequence ButtonKeys::DeleteKey(Qt::CTRL | Qt::Key_Delete);
const QKeySequence ButtonKeys::HelpKey(Qt::Key_F1);

ButtonKeys::ButtonKeys(TForm1 &window)
    : QObject(&window), window_(window), lastSheet_(window.StringGridX)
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
    // A typing box takes Ctrl+Delete for itself before any shortcut, so the
    // keys are watched in each box.
    for (TStringGrid *grid : {window.StringGridX, window.StringGridY})
        connect(grid, &TStringGrid::typingBoxOpened, this,
                [this](QLineEdit *box) { box->installEventFilter(this); });
}

void ButtonKeys::addKey(const QKeySequence &key, bool repeats, void (ButtonKeys::*run)())
{
    auto *action = new QAction(this);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setAutoRepeat(repeats);
    connect(action, &QAction::triggered, this, run);
    window_.addAction(action);
}

TStringGrid *ButtonKeys::sheetOf(const QWidget *widget) const
{
    for (TStringGrid *grid : {window_.StringGridX, window_.StringGridY})
        if (widget && (widget == grid || grid->isAncestorOf(widget)))
            return grid;
    return nullptr;
}

void ButtonKeys::press(QPushButton &button)
{
    TStringGrid *focused = sheetOf(QApplication::focusWidget());
    for (TStringGrid *grid : {window_.StringGridX, window_.StringGridY}) {
        grid->ReportTyping();
        grid->DropEmptyEntryRow();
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

HelpWindow *ButtonKeys::helpWindow() const
{
    return help_;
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
    if (event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    const auto &key = static_cast<const QKeyEvent &>(*event);
    const QKeySequence pressed(
        QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    for (const QKeySequence *own :
         {&SaveKey, &LoadKey, &PrintKey, &CalcKey, &AddKey, &DeleteKey, &HelpKey}) {
        if (pressed == *own) {
            // Unaccepted, the key goes on to the window's shortcut.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
