/*
 * Walks CP932 text character by character and maps the full-width characters of numbers to ASCII.
 * forEachFullWidthDigit does the walking for the three text functions, which differ in what their
 * callback does with a hit: rewrite, stop or collect. HalfWidthChanges tests each cell first, so
 * only changed texts are built.
 */
#include "sheets/HalfWidthDigits.h"

#include <algorithm>

namespace {

// The gap from 0xA0 to 0xDF is left out, as CP932 has its single-byte katakana there.
bool isLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The ASCII form of one double-byte character, or 0 for a character that
// keeps its form.
char asciiOf(unsigned char lead, unsigned char trail)
{
    // 0x82 0x50 gives '0' + 1, so '1'.
    if (lead == 0x82 && trail >= 0x4F && trail <= 0x58)
        return static_cast<char>('0' + (trail - 0x4F));
    if (lead != 0x81)
        return 0;
    switch (trail) {
    case 0x7B:
        return '+';
    case 0x7C:
        return '-';
    case 0x44:
        return '.';
    case 0x43:
        return ',';
    default:
        return 0;
    }
}

// Calls each(position, ascii) for every character HalfWidthDigits turns to
// ASCII, in order; stops when each gives false.
template <typename Each> void forEachFullWidthDigit(QByteArrayView text, Each each)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        // A lead byte at the very end has no trail to read and counts as a character that stays.
        if (!isLeadByte(bytes[i]) || i + 1 == size)
            continue;
        if (const char ascii = asciiOf(bytes[i], bytes[i + 1]); ascii && !each(i, ascii))
            return;
        // The trail byte is skipped whether or not the character was converted; otherwise the 0x82
        // in 0x83 0x82 0x4F would pass for a lead byte and give '0'.
        ++i;
    }
}

// Most texts are ASCII, which no full-width character can be in.
bool mayHoldFullWidth(QByteArrayView text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x81; });
}

} // namespace

QByteArray HalfWidthDigits(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size());
    qsizetype copied = 0;
    forEachFullWidthDigit(text, [&](qsizetype at, char ascii) {
        // The unchanged bytes since the last hit go over in one piece, and copied then moves past
        // both bytes of this character.
        out.append(text.data() + copied, at - copied);
        out.append(ascii);
        copied = at + 2;
        return true;
    });
    out.append(text.data() + copied, text.size() - copied);
    return out;
}

bool HasFullWidthDigits(QByteArrayView text)
{
    bool found = false;
    if (mayHoldFullWidth(text))
        forEachFullWidthDigit(text, [&found](qsizetype, char) {
            found = true;
            return false;
        });
    return found;
}

QByteArray FullWidthDigitsOf(QByteArrayView text)
{
    QByteArray found;
    forEachFullWidthDigit(text, [&found](qsizetype, char ascii) {
        found.append(ascii);
        return true;
    });
    return found;
}

SampleSheet::RowTexts HalfWidthChanges(const SampleSheet &sheet)
{
    SampleSheet::RowTexts changes;
    // Rows are visited in increasing order, and rows and texts grow together, so equal indexes
    // belong to one cell.
    for (int row = sheet.FixedRows(); row < sheet.RowCount(); ++row) {
        const QByteArrayView text = sheet.Value(row);
        if (!HasFullWidthDigits(text))
            continue;
        changes.rows.push_back(row);
        changes.texts.push_back(HalfWidthDigits(text));
    }
    return changes;
}
