#pragma once

#include "sheets/NumberTest.h"
#include "sheets/TextTable.h"

#include <QByteArray>
#include <QStringView>

#include <optional>
#include <vector>

// A text from the clipboard, read as a column of cells: one cell per line,
// where CR LF, LF and CR each end a line and a final line end starts no
// further cell. A line holding tabs is a row of a block of columns: its
// first field is the cell, its second field is kept beside it (a line
// without a tab has an empty one), and fields past the second are dropped.
// Ctrl-Z bytes are dropped before the text is split, so no cell holds a byte
// that ends a line of the data file.
//   u"1.5\n2.5\r\n3.5\r" → {"1.5", "2.5", "3.5"}, line end, no tabs
//   u"a\tb\tc\nd"        → {"a", "d"}, seconds {"b", ""}, more columns
//   u"12.5"              → {"12.5"}, a plain line
//   u"\n"                → {""}       u"" → {}      u"1\x1A2\n\x1A" → {"12"}
struct PastedColumn
{
    std::vector<QByteArray> cells;   // CP932, each line's first field
    std::vector<QByteArray> seconds; // each line's second field; none without tabs
    bool moreColumns = false;        // some line held text past its second field
    bool endsWithLineEnd = false;

    // Some line held a tab: a block of two columns or more.
    bool hasTabs() const { return !seconds.empty(); }
    // One line, no line end, no tab: text to insert where the caret is.
    bool isPlainLine() const { return cells.size() == 1 && !endsWithLineEnd && !hasTabs(); }

    // The first line as the column's name: a single column whose first line
    // holds a text that is not a number while every other line (one at
    // least) is a number.
    //   {"体重", "61.2", "58"} → "体重"   {"体重"} → none   {"体重", "x"} → none
    //   {"", "1"} → none   {"1", "2"} → none   a block of columns → none
    std::optional<QByteArray> HeaderLine(const NumberTest &isNumber) const;
};

// Throws EEncodingError naming the first character that CP932 cannot hold;
// nothing of such a text is kept.
PastedColumn ParsePastedColumn(QStringView text);
// The same text as a block of columns, every field of a line kept.
//   u"a\tb\tc\nd" → {"a", "d"}, {"b", ""}, {"c", ""}
TextTable ParsePastedTable(QStringView text);
