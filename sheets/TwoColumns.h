#pragma once

#include "sheets/NumberTest.h"
#include "sheets/SampleData.h"

#include <QByteArray>

#include <optional>
#include <vector>

// The columns a block of rows (a paste of columns, a text file) gives the
// two sheets, as ColumnLayout reads it: the value texts of X and of Y, the
// names the block brings, and what the reading left out. The texts stay as
// they are (CP932).
//   {"体重", "身長"}, {"61.2", "170"}              → X {"61.2"}, Y {"170"}, names 体重 身長
//   {"61.2", "58", ""}, {"170", "", ""}          → X {"61.2", "58"}, Y {"170"}, no names
//   {"群", "A", "B", "A"}, {"体重", "61", "58", "60"} → X {"61", "60"}, Y {"58"}, names A B
struct TwoColumns
{
    std::vector<QByteArray> x;
    std::vector<QByteArray> y;
    std::optional<QByteArray> nameX;
    std::optional<QByteArray> nameY;
    // The value column's header in the long layout, empty in the wide one
    // (its headers are the names) and without a header.
    QByteArray valueTitle;
    // The block had fields in columns that are not taken.
    bool moreColumns = false;
    // Rows of the long layout left out for a missing group or value.
    size_t missingRows = 0;
    // How the first row was read: as data, as the names, or as data though
    // it looks like a header of numbers (2023, 2024 above the values).
    enum class FirstRow { Data, Names, NumbersAsData };
    FirstRow firstRow = FirstRow::Data;

    // The data with both sheets replaced by these columns, from row 1 on (an
    // empty column gives one empty row), in the states that current's sheets
    // take with those row counts, and the names the block brings in place of
    // current's. The value title goes with the names: a block that brings a
    // name brings its valueTitle too, even an empty one; one that brings
    // none keeps current's.
    // Throws ETooManyRows for a column longer than a sheet holds.
    //   current X "a" "b" "c", names Ｘ変数 Ｙ変数; x {"1"}, y {}, nameX 体重
    //     → X "1", Y "", names 体重 Ｙ変数, no value title
    //   current title 反応時間; x {"1"}, y {"2"}, no names → title 反応時間
    SampleData Applied(const SampleData &current) const;
};
