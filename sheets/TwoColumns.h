#pragma once

#include "sheets/NumberTest.h"
#include "sheets/SampleData.h"

#include <QByteArray>

#include <optional>
#include <vector>

// A block of rows of two fields (a paste of columns, a text file) laid out
// for the two sheets: the value texts of X and of Y and the names the block
// brings. Two layouts are told apart:
// - Wide, one column per variable: the first fields go to X, the second to
//   Y, each column up to its last non-empty field. A first row whose two
//   fields are both not numbers, one at least a text, is a header row: its
//   fields are the names (an empty one leaves its name as it was).
// - Long, group and value: after an optional header row, every row that is
//   not empty holds in one column one of exactly two distinct labels that
//   are not numbers, and a number in the other, in three rows at least (two
//   rows of two texts are two subjects of a wide block). The values are
//   split by label, those of the label met first into X, the others into
//   Y, and the labels are the names.
// The texts stay as they are (CP932); only the layout reads them as numbers.
//   {"体重", "身長"}, {"61.2", "170"}              → X {"61.2"}, Y {"170"}, names 体重 身長
//   {"61.2", "58", ""}, {"170", "", ""}          → X {"61.2", "58"}, Y {"170"}, no names
//   {"群", "A", "B", "A"}, {"体重", "61", "58", "60"} → X {"61", "60"}, Y {"58"}, names A B
struct TwoColumns
{
    std::vector<QByteArray> x;
    std::vector<QByteArray> y;
    std::optional<QByteArray> nameX;
    std::optional<QByteArray> nameY;
    // The block had fields past the second, which are not taken.
    bool moreColumns = false;

    // first[i] and second[i] are row i's two fields; a missing second field
    // is empty, as is every field of second past its end.
    static TwoColumns FromFields(const std::vector<QByteArray> &first,
                                 const std::vector<QByteArray> &second, const NumberTest &isNumber);

    // The data with both sheets replaced by these columns, from row 1 on (an
    // empty column gives one empty row), in the states that current's sheets
    // take with those row counts, and the names the block brings in place of
    // current's. Throws ETooManyRows for a column longer than a sheet holds.
    //   current X "a" "b" "c", names Ｘ変数 Ｙ変数; x {"1"}, y {}, nameX 体重
    //     → X "1", Y "", names 体重 Ｙ変数
    SampleData Applied(const SampleData &current) const;
};
