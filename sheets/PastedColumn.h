#pragma once

#include <QByteArray>
#include <QStringView>

#include <vector>

// A text from the clipboard, read as a column of cells: one cell per line,
// where CR LF, LF and CR each end a line and a final line end starts no
// further cell. Of a line holding tabs (a block of columns) only the first
// field is kept. Ctrl-Z bytes are dropped before the text is split, so no cell
// holds a byte that ends a line of the data file.
//   u"1.5\n2.5\r\n3.5\r" → {"1.5", "2.5", "3.5"}, line end
//   u"a\tb\nc"           → {"a", "c"}, cut at tabs, no final line end
//   u"12.5"              → {"12.5"}, a plain line
//   u"\n"                → {""}       u"" → {}      u"1\x1A2\n\x1A" → {"12"}
struct PastedColumn
{
    std::vector<QByteArray> cells; // CP932
    bool cutAtTabs = false;        // some line held more than its first field
    bool endsWithLineEnd = false;

    // One line, no line end, no tab: text to insert where the caret is.
    bool isPlainLine() const { return cells.size() == 1 && !endsWithLineEnd && !cutAtTabs; }
};

// Throws EEncodingError naming the first character that CP932 cannot hold;
// nothing of such a text is kept.
PastedColumn ParsePastedColumn(QStringView text);
