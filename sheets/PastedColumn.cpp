#include "sheets/PastedColumn.h"

#include "textio/Cp932.h"

#include <algorithm>

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char Tab = '\t';
constexpr char CtrlZ = '\x1A';

} // namespace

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
        if (fieldEnd != lineEnd)
            column.cutAtTabs = true;
        column.cells.emplace_back(p, fieldEnd - p);
        p = lineEnd;
        if (p != end && *p++ == CR && p != end && *p == LF)
            ++p;
        column.endsWithLineEnd = lineEnd != end;
    }
    return column;
}
