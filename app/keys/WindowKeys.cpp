/*
 * Keeps one table of the main window's keys and answers from it in three forms: sequences for
 * actions, names for the guide, and a test of a pressed key. All three look the command up through
 * KeyOf, so a combination changed in the table changes in each of them together.
 */
#include "app/keys/WindowKeys.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

// Writes the modifiers in a fixed order, Ctrl before Shift, then the key. Only these two modifiers
// are named, so a table entry using another would need its own line here.
QString keyName(QKeyCombination combination)
{
    QString name;
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    if (modifiers & Qt::ControlModifier)
        name += QStringLiteral("Ctrl+");
    if (modifiers & Qt::ShiftModifier)
        name += QStringLiteral("Shift+");
    // Qt's own names shorten these two to "Ins" and "Del".
    switch (combination.key()) {
    case Qt::Key_Insert:
        return name + QStringLiteral("Insert");
    case Qt::Key_Delete:
        return name + QStringLiteral("Delete");
    default:
        // PortableText keeps the name independent of the user's language: Key_F9 gives "F9".
        return name + QKeySequence(combination.key()).toString(QKeySequence::PortableText);
    }
}

} // namespace

const std::vector<WindowKey> &WindowKeys()
{
    // Built once, at the first call, and const from then on, so references into it stay valid
    // while the program runs.
    static const std::vector<WindowKey> keys = {
        {WindowCommand::Save, {Qt::CTRL | Qt::Key_S}, "保存", false},
        {WindowCommand::Load, {Qt::CTRL | Qt::Key_O}, "読出", false},
        {WindowCommand::Print, {Qt::CTRL | Qt::Key_P}, "印刷", false},
        {WindowCommand::Calculate, {QKeyCombination(Qt::Key_F9)}, "計算", false},
        {WindowCommand::Add,
         {QKeyCombination(Qt::Key_Insert)},
         "追加（入力中の表、または最後に入力した表に）",
         true},
        {WindowCommand::Delete, {Qt::CTRL | Qt::Key_Delete}, "削除（同じ表から）", true},
        {WindowCommand::Undo, {Qt::CTRL | Qt::Key_Z}, "元に戻す", false},
        {WindowCommand::Redo,
         {Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z},
         "やり直し",
         false},
        {WindowCommand::Results, {Qt::CTRL | Qt::Key_R}, "結果とグラフ（別のウィンドウ）", false},
        {WindowCommand::NextInvalid,
         {QKeyCombination(Qt::Key_F8)},
         "次の無効な値（薄い赤のセル）へ",
         false},
        {WindowCommand::Help, {QKeyCombination(Qt::Key_F1)}, "この説明", false},
    };
    return keys;
}

const WindowKey &KeyOf(WindowCommand command)
{
    const std::vector<WindowKey> &keys = WindowKeys();
    // The result is dereferenced without a test for the end, so every WindowCommand must have a
    // row in the table; a new command needs its row added along with it.
    return *std::find_if(keys.begin(), keys.end(),
                         [command](const WindowKey &key) { return key.command == command; });
}

QList<QKeySequence> KeySequencesOf(WindowCommand command)
{
    QList<QKeySequence> sequences;
    for (const QKeyCombination combination : KeyOf(command).combinations)
        sequences.append(QKeySequence(combination));
    return sequences;
}

QString KeyNamesOf(WindowCommand command)
{
    QStringList names;
    for (const QKeyCombination combination : KeyOf(command).combinations)
        names.append(keyName(combination));
    return names.join(QStringLiteral(", "));
}

bool IsKeyOf(WindowCommand command, const QKeyEvent &key)
{
    // Dropping the keypad bit lets the keypad's Insert match the table's. The other modifiers stay
    // and must match exactly, so Ctrl+Shift+Z is not taken for Ctrl+Z.
    const QKeyCombination pressed(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key()));
    return KeyOf(command).combinations.contains(pressed);
}
