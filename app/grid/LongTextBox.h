#pragma once

#include <QByteArrayView>
#include <QObject>

class QLineEdit;

// A line edit that shows a CP932 text of any length. A line edit lays out
// its whole text at each change, which keeps up with typing to about
// EditableLength characters (12 ms a key), takes seconds at millions and
// fails beyond some tens of millions. Up to EditableLength the text is in
// the box, to edit as usual. The box stands in for a longer one: it shows
// ShownText of it, read-only, and whoever keeps the text keeps it whole;
// the first key that would edit it (a character typed, Backspace, Delete)
// replaces the whole text, as it replaces a selected text, and the box's own
// undo never brings back the start it showed. Navigation and selection work
// as in any read-only box. A drop or an input method's commit that would
// make the box's text longer than EditableLength is refused, as a paste of
// such a length is not: laying it out would fail, and a paste (Ctrl+V)
// keeps it whole.
//   Show(box, "12.5")        → box u"12.5", editable
//   Show(box, 200 MB of "1") → box 4000 × u"1" + u"…", read-only;
//                              "5" typed → box u"5", editable, textEdited(u"5")
class LongTextBox : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype EditableLength = 100'000;

    // Watches the box's keys, drops and input method from now on.
    static void Guard(QLineEdit &box);
    // Puts the text into the box, or makes the box stand in for it.
    static void Show(QLineEdit &box, QByteArrayView cp932);
    // Whether the box shows that text already: as its own text, or standing
    // in for it. Converts no more of the text than the box holds.
    static bool Shows(const QLineEdit &box, QByteArrayView cp932);
    static bool IsStandIn(const QLineEdit &box);
    // Ends standing in: the box editable, holding text in place of the whole
    // long text, as if the user had typed it (textEdited).
    static void Replace(QLineEdit &box, const QString &text);
    // Whether a text of that many characters goes into a box to edit.
    static bool Editable(qsizetype length) { return length <= EditableLength; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit LongTextBox(QLineEdit &box);
    bool refusesInsertion(const QEvent &event) const;
    static LongTextBox *of(const QLineEdit &box);

    QLineEdit &box_;
    bool standIn_ = false;
};
