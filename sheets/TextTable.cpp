/*
 * Builds equally long columns from rows of unequal width, OfTabbedLines splitting one line at a
 * time and handing its fields to AppendRow, which pads.
 */
#include "sheets/TextTable.h"

void TextTable::AppendRow(std::vector<QByteArray> &fields)
{
    const size_t rows = rowCount();
    // A column first needed by this row starts with an empty text for each row above it.
    while (columns.size() < fields.size())
        columns.emplace_back(rows);
    for (size_t column = 0; column < columns.size(); ++column)
        columns[column].push_back(column < fields.size() ? std::move(fields[column])
                                                         : QByteArray());
}

TextTable TextTable::OfTabbedLines(QByteArrayView cp932)
{
    TextTable table;
    const qsizetype size = cp932.size();
    for (qsizetype p = 0; p < size;) {
        qsizetype lineEnd = p;
        while (lineEnd < size && cp932[lineEnd] != '\r' && cp932[lineEnd] != '\n')
            ++lineEnd;
        std::vector<QByteArray> fields;
        for (qsizetype at = p;;) {
            // The search ends with the line, so a later line's tab is not found. "a\t" gives "a"
            // and an empty field.
            qsizetype tab = cp932.sliced(0, lineEnd).indexOf('\t', at);
            if (tab < 0)
                tab = lineEnd;
            fields.push_back(cp932.sliced(at, tab - at).toByteArray());
            if (tab == lineEnd)
                break;
            at = tab + 1;
        }
        table.AppendRow(fields);
        p = lineEnd;
        // CR LF is passed as one line end.
        if (p < size && cp932[p++] == '\r' && p < size && cp932[p] == '\n')
            ++p;
    }
    return table;
}
