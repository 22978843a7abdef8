#pragma once

#include <QKeyCombination>
#include <QKeySequence>
#include <QList>
#include <QString>

#include <vector>

class QKeyEvent;

// What a key of the main window does, wherever the focus is in it.
enum class WindowCommand {
    Save,
    Load,
    Print,
    Calculate,
    Add,
    Delete,
    Undo,
    Redo,
    Results,
    NextInvalid,
    Help
};

// One key of the main window: its combinations (the first is the one a
// menu shows beside its item), the F1 guide's words for it (UTF-8), and
// whether holding it down repeats it.
struct WindowKey
{
    WindowCommand command;
    QList<QKeyCombination> combinations;
    const char *does;
    bool repeats;
};

// Every key of the main window, in the guide's order; the buttons' keys,
// the history's, the results window's and the guide all read them here.
//   Save → Ctrl+S "保存"   Redo → Ctrl+Y, Ctrl+Shift+Z "やり直し"   Add → Insert, repeats
const std::vector<WindowKey> &WindowKeys();
const WindowKey &KeyOf(WindowCommand command);

// The command's combinations as a QAction takes them.
//   Redo → {Ctrl+Y, Ctrl+Shift+Z}
QList<QKeySequence> KeySequencesOf(WindowCommand command);

// The command's combinations as the guide and the README write them, the
// keys named in full.
//   Redo → "Ctrl+Y, Ctrl+Shift+Z"   Add → "Insert"   Delete → "Ctrl+Delete"   Calculate → "F9"
QString KeyNamesOf(WindowCommand command);

// Whether the key pressed is one of the command's, a key of the keypad as
// the same key elsewhere.
//   Ctrl+Shift+Z, Redo → true   Ctrl+Z, Redo → false
bool IsKeyOf(WindowCommand command, const QKeyEvent &key);
