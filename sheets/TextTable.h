#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

// The fields of a block of text rows (a paste, a CSV or TSV file) as columns
// of CP932 texts, every column as long as the block: a row shorter than the
// widest has empty fields to the right.
//   rows {"a", "b", "c"}, {"1"} → columns {"a", "1"}, {"b", ""}, {"c", ""}
struct TextTable
{
    std::vector<std::vector<QByteArray>> columns;

    size_t rowCount() const { return columns.empty() ? 0 : columns.front().size(); }
    size_t columnCount() const { return columns.size(); }
    QByteArrayView field(size_t column, size_t row) const
    {
        return column < columns.size() ? QByteArrayView(columns[column][row]) : QByteArrayView();
    }

    // Appends a row of fields, moved out of fields, widening the table where
    // the row is wider.
    void AppendRow(std::vector<QByteArray> &fields);

    // Rows of fields split at tabs, lines ended by CR LF, LF or CR (a final
    // line end starts no row), as a spreadsheet copies a block of cells.
    //   "a\tb\r\n1\t2\t3\n" → {"a", "1"}, {"b", "2"}, {"", "3"}
    static TextTable OfTabbedLines(QByteArrayView cp932);
};
