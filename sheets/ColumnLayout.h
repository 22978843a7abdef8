#pragma once

#include "sheets/ColumnChoice.h"
#include "sheets/NumberTest.h"
#include "sheets/TextTable.h"
#include "sheets/TwoColumns.h"

#include <QByteArray>

#include <vector>

// How a block of rows (a paste, a CSV or TSV file) is best read for the two
// sheets, and whether the user must be asked (the column chooser). Each
// column is classified by its fields below the first row when that is a
// header (fields that are missing values, IsMissing, are not looked at):
// - Id: three integers at least, counting up by one from row to row;
// - Codes: exactly two distinct numbers in three rows at least;
// - Groups: exactly two distinct texts in three rows at least, or up to 20
//   distinct texts, each in two rows on average;
// - Numbers: at least half the fields are numbers;
// - Texts: anything else; Empty: no field.
// The first row is a header when no field of it is a number and one at
// least is not empty, and it looks like a header of numbers when its fields
// are integers counting up by one across the columns (2023, 2024), each with
// more integer digits than any field below it.
// The proposal: a Groups column, else a Codes one, with the first Numbers
// column (or, beside it alone, an Id one) is the long layout, the first two
// groups met going to X and Y; else
// the first two Numbers columns that are no Id are wide (with two columns
// or fewer, the first to X and the second to Y, whatever they hold).
// The user is asked when more than two columns hold fields, when the first
// row looks like a header of numbers, and when two columns could be read
// either way: Codes beside Numbers, or more than two groups beside Numbers.
//   "体重\t身長" "61\t170" "58\t165"           → wide, header, no question
//   "群\t値" "A\t1" "B\t2" "A\tNA"              → long A, B, header, no question
//   "ID\t群\t値" "1\tA\t5" "2\tB\t6" "3\tA\t7"  → long 群 A B, 値; asked
//   "group\trt" "1\t512" "2\t472" "1\t530"     → long group 1 2, rt; asked
//   "2023\t2024" "512\t498" "530\t470"          → wide, header; asked
struct ColumnLayout
{
    enum class Kind { Empty, Id, Numbers, Codes, Groups, Texts };

    std::vector<Kind> kinds;
    // Each column's distinct fields in the order met, for a Groups or Codes
    // column; none for the others.
    std::vector<std::vector<QByteArray>> levels;
    bool headerOfNumbers = false;
    ColumnChoice proposal;
    bool needsChoice = false;

    // The layout with the first row a header as the rules above tell.
    static ColumnLayout Of(const TextTable &table, const NumberTest &isNumber);
    // The same with the first row taken as the user says.
    static ColumnLayout Of(const TextTable &table, const NumberTest &isNumber, bool header);

    // The sheets' columns as choice reads them. Wide: each column up to its
    // last field that is not empty, the header's fields as names. Long: rows
    // whose group or value is missing are left out and counted; the rows of
    // other groups are left out; the levels are the names, the value
    // column's header the value title. A value that is not a number stays
    // as it is.
    //   Long A B over "A,1" "B,." "A,2" "-,3" → X {"1", "2"}, Y {}, 2 missing
    //   Long A B, header, over "群,反応時間(ms)" "A,512" → title 反応時間(ms)
    static TwoColumns Apply(const TextTable &table, const ColumnChoice &choice);

    // Apply of the proposal, unasked.
    static TwoColumns Proposed(const TextTable &table, const NumberTest &isNumber);

    // Empty, NA, NaN (in any case), ".", "-" or 欠測, blanks around them
    // aside.
    //   "" " NA " "nan" "." "-" "欠測" → true   "0" "-1" "NAN1" "欠" → false
    static bool IsMissing(QByteArrayView text);

    // The name of a column in the chooser and the notices: the header's
    // field, or 列 and its number from 1 (CP932).
    //   header "ID,群" column 1 → "群"   no header, column 1 → "列 2"
    static QByteArray ColumnName(const TextTable &table, bool header, int column);

    // A column's distinct fields below the header, missing values aside, in
    // the order met, at most limit of them: the groups a chooser offers.
    //   "群" "A" "B" "NA" "A" "C", header → {"A", "B", "C"}
    static std::vector<QByteArray> LevelsOf(const TextTable &table, bool header, int column,
                                            size_t limit);

    // What the status line tells of the reading, empty when nothing: the
    // first row taken as names or, looking like a header, taken as data
    // (with the key that undoes it); the columns taken out of more; the
    // missing values left out (CP932).
    //   header, 3 columns, 2 missing → "1 行目を名前にしました。3 列のうち 群 と 値 を
    //     読み込みました。欠測値 2 行を除きました。Ctrl+Z で元に戻せます"
    static QByteArray Notice(const TextTable &table, const ColumnChoice &choice,
                             const TwoColumns &columns);

    // The most distinct texts a Groups column may hold.
    static constexpr size_t MaxLevels = 20;
};
