#pragma once

#include "RandomChoice.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

// The texts a random run of window actions types, pastes and loads, drawn
// from its generator: numbers and words, Japanese text, characters that
// CP932 cannot hold, control characters, line ends and lines of up to two
// million characters.
//   Typed()     → "12.5", "1.2.3", "身長", "a😀", "\t", " "
//   Clipboard() → "1\r\n2\n3", "a\tb\r\n", "", 70 000 digits, "x\ry\r\n\r\n", 3000 lines
//   DataFile()  → "X\r\n2\r\n1\r\n2\r\nY\r\n0\r\n", "A\r\n5a\r\n", "\xFF\r\n-3\r\n"
class RandomTexts
{
public:
    explicit RandomTexts(QRandomGenerator &random) : random_(random) {}

    // A text typed into a cell or a name box, one key per character.
    QString Typed();
    // A text as an input method commits it at once: anything Typed gives,
    // or a run of up to 150 000 digits or kanji.
    QString Committed();
    // A clipboard's text.
    QString Clipboard();
    // A number as the sheets take it, "-12.5", "3e2", ".5".
    QString Number();
    // A data file's bytes: mostly as the program writes them (often numbers
    // only, so 計算 gets past its collection), otherwise with the format's
    // odd corners: counts of 0 or below, blank, followed by words, not a
    // number, beyond the sheets' limit; too few or too many lines; lone CR
    // or LF line ends, a Ctrl-Z, bytes that are not CP932.
    QByteArray DataFile();

private:
    int below(int n) { return Below(random_, n); }
    bool percent(int p) { return Percent(random_, p); }
    QString word();
    // Of up to 150 000 characters, or now and then millions.
    QString longLine(bool millions);
    QString lineEnd();
    QByteArray fileText();
    QByteArray fileCount(int count);

    QRandomGenerator &random_;
};
