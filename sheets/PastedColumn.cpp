#include "sheets/PastedColumn.h"

#include "textio/Cp932.h"

#include <algorithm>

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char Tab = '\t';
constexpr char CtrlZ = '\x1A';

} // namespace

std::optional<QByteArray> PastedColumn::HeaderLine(const NumberTest &isNumber) const
{
    if (hasTabs() || cells.size() < 2 || cells.front().isEmpty() || isNumber(cells.front()))
        return std::nullopt;
    if (!std::all_of(cells.begin() + 1, cells.end(),
                     [&](const QByteArray &cell) { return isNumber(cell); }))
        return std::nullopt;
    return cells.front();
}

PastedColumn ParsePastedColumn(QStringView text)
{
    // Converted as a whole: CR, LF, tab and Ctrl-Z never occur inside a
    // CP932 double-byte character, so the bytes split where the text does.
    // Ctrl-Z goes first, as if it had never been there: a line of it alone
    // is no line.
    QByteArray bytes = ToCp932(text);
    bytes.removeIf([](char c) { return c == CtrlZ; });
    PastedColumn column;
    const char *const end = bytes.constEnd();
    const char *p = bytes.constBegin();
    while (p != end) {
        const char *lineEnd = p;
        while (lineEnd != end && *lineEnd != CR && *lineEnd != LF)
            ++lineEnd;
        const char *fieldEnd = std::find(p, lineEnd, Tab);
        column.cells.emplace_back(p, fieldEnd - p);
        if (fieldEnd != lineEnd) {
            // The lines before the first tab had no second field.
            column.seconds.resize(column.cells.size() - 1);
            const char *second = fieldEnd + 1;
            const char *secondEnd = std::find(second, lineEnd, Tab);
            column.seconds.emplace_back(second, secondEnd - second);
            // Empty fields past the second lose nothing.
            column.moreColumns = column.moreColumns ||
                                 std::any_of(secondEnd, lineEnd, [](char c) { return c != Tab; });
        } else if (column.hasTabs()) {
            column.seconds.emplace_back();
        }
        p = lineEnd;
        if (p != end && *p++ == CR && p != end && *p == LF)
            ++p;
        column.endsWithLineEnd = lineEnd != end;
    }
    return column;
}

TextTable ParsePastedTable(QStringView text)
{
    QByteArray bytes = ToCp932(text);
    bytes.removeIf([](char c) { return c == CtrlZ; });
    return TextTable::OfTabbedLines(bytes);
}
