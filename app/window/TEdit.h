#pragma once

#include <QLineEdit>

class Platform;

// A name box: a single-line edit box that tells the user when it refuses a
// paste, rather than dropping it silently. A paste (Ctrl+V, Shift+Insert, the
// right button's 貼り付け, the middle button's selection, a dropped text) that its validator
// refuses for a character CP932 cannot hold shows the sheets' message for a
// refused paste and leaves the text as it was; any other paste goes in as
// QLineEdit pastes it.
//   pasting u"身長\U0001F600" → "貼り付けられません。Shift_JIS で表せない文字があります: U+1F600"
//   pasting u"身長"          → inserted at the caret
// A name too long to edit in the box is shown as LongTextBox shows it; a
// paste that would make it so goes to whoever keeps the name (textEdited)
// and the box stands in for it; a paste into a box standing in replaces the
// whole name.
class TEdit : public QLineEdit
{
    Q_OBJECT

public:
    TEdit(const QString &text, Platform &platform, QWidget *parent);

    // The paste of the clipboard (Ctrl+V, Shift+Insert, 貼り付け), which
    // reads and may run out of memory; raised as clipboardPasteRequested.
    void PasteClipboard();
    // The middle button's paste of the selection at the caret, the selection
    // dropped first; raised as selectionPasteRequested.
    void PasteSelection();

signals:
    // Whoever takes the request calls PasteClipboard (PasteSelection) under
    // its failure handling.
    void clipboardPasteRequested();
    void selectionPasteRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The text once pasted is in place of the selection (or at the caret),
    // and the caret after it.
    struct Pasted
    {
        QString text;
        int caret;
    };
    Pasted textAfterPaste(const QString &pasted, bool replacingSelection) const;
    // True when that text is refused; the message has then been shown.
    bool refusesPaste(const QString &pasted, bool replacingSelection);
    // True when the paste is made here, not by QLineEdit: a text too long to
    // edit in the box, or one in place of the long text it stands in for.
    bool pastesHere(const QString &pasted, bool replacingSelection);

    Platform &platform_;
};
