/*
 * Decides how a block of rows becomes the two sheets' columns, and carries that decision out. Of
 * classifies the columns one by one, then builds from their kinds a ColumnChoice and the answer
 * whether the user must be asked. Apply reads the table by such a choice, the proposed one or
 * another, and Notice puts into words what Apply reported. A choice names columns by index and
 * groups by their exact bytes, so it has meaning only for the table it was made from. Notice
 * likewise needs the table and choice that Apply was given.
 */
#include "sheets/ColumnLayout.h"

#include "textio/Cp932.h"

#include <QByteArrayList>

#include <algorithm>
#include <optional>

namespace {

using Kind = ColumnLayout::Kind;

// Moves only the ends of the view, so the result still points into the caller's bytes. Only the
// ASCII blank is taken off.
QByteArrayView withoutBlanks(QByteArrayView text)
{
    while (text.startsWith(' '))
        text = text.sliced(1);
    while (text.endsWith(' '))
        text.chop(1);
    return text;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A text of digits alone (an optional sign, blanks around), as IDs and years
// are written.
std::optional<long long> integerOf(QByteArrayView text)
{
    // At most 18 digits are taken: 999999999999999999 fits a long long with room left, so neither
    // the sum below nor the callers' *previous + 1 can overflow. The test for empty is needed
    // because all_of is true of no characters, and a lone "-" would otherwise read as 0.
    text = withoutBlanks(text);
    const bool negative = text.startsWith('-');
    if (negative || text.startsWith('+'))
        text = text.sliced(1);
    if (text.isEmpty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), isDigit))
        return std::nullopt;
    long long value = 0;
    for (char c : text)
        value = value * 10 + (c - '0');
    return negative ? -value : value;
}

// The digits before a decimal mark or an exponent: "2023" 4, " -61.2" 2.
qsizetype integerDigits(QByteArrayView text)
{
    text = withoutBlanks(text);
    if (text.startsWith('-') || text.startsWith('+'))
        text = text.sliced(1);
    // A text that starts with no digit gives 0: ".5" and "abc" both do, so they are shorter than
    // any integer in a header.
    qsizetype digits = 0;
    while (digits < text.size() && isDigit(text[digits]))
        ++digits;
    return digits;
}

// One pass gathers everything the kinds are told by; levels is appended to only for Codes and
// Groups, so the caller hands in an empty one. The distinct fields are held as views into column
// and copied at the end.
Kind kindOf(const std::vector<QByteArray> &column, size_t from, const NumberTest &isNumber,
            std::vector<QByteArray> &levels)
{
    size_t fields = 0;
    size_t numbers = 0;
    bool counting = true;
    std::optional<long long> previous;
    std::vector<QByteArrayView> distinct;
    bool manyDistinct = false;
    for (size_t row = from; row < column.size(); ++row) {
        const QByteArrayView text = column[row];
        if (ColumnLayout::IsMissing(text))
            continue;
        ++fields;
        if (isNumber(text))
            ++numbers;
        // Once false, counting stays false. Missing fields were skipped above and do not break the
        // run: "1", "NA", "2", "3" still counts up, while "1", "2", "4" stops at 4.
        if (counting) {
            const std::optional<long long> n = integerOf(text);
            counting = n && (!previous || *n == *previous + 1);
            previous = n;
        }
        // Fields are compared byte for byte, so "A" and "A " are two levels. The 21st distinct
        // text sets manyDistinct instead of being stored, which also ends the search: a long
        // column of different values costs at most 20 comparisons a row.
        if (!manyDistinct && std::find(distinct.begin(), distinct.end(), text) == distinct.end()) {
            manyDistinct = distinct.size() == ColumnLayout::MaxLevels;
            if (!manyDistinct)
                distinct.push_back(text);
        }
    }
    // Must come before the ratios: with no fields, 0 numbers of 0 fields would pass as all
    // numbers.
    if (fields == 0)
        return Kind::Empty;
    const bool allNumbers = numbers == fields;
    if (allNumbers && counting && fields >= 3)
        return Kind::Id;
    const bool twoDistinct = !manyDistinct && distinct.size() == 2 && fields >= 3;
    // Three distinct texts in six fields pass (6 ≤ 6), three in five do not (6 > 5).
    const bool fewDistinct = !manyDistinct && distinct.size() > 2 && distinct.size() * 2 <= fields;
    // The order matters. Codes needs every field to be a number and Groups needs none to be, so
    // one number among repeated texts leaves only Numbers or Texts. "5", "x" is Numbers, since 1 *
    // 2 ≥ 2; the codes 1, 2, 3 repeated are Numbers too, having more than two distinct values.
    const Kind kind = allNumbers && twoDistinct                      ? Kind::Codes
                      : numbers == 0 && (twoDistinct || fewDistinct) ? Kind::Groups
                      : numbers * 2 >= fields                        ? Kind::Numbers
                                                                     : Kind::Texts;
    if (kind == Kind::Codes || kind == Kind::Groups)
        for (QByteArrayView level : distinct)
            levels.push_back(level.toByteArray());
    return kind;
}

// A single number anywhere in the first row rules it out; empty fields neither help nor hinder,
// but a row of them alone is no header.
bool isTextHeader(const TextTable &table, const NumberTest &isNumber)
{
    if (table.rowCount() == 0)
        return false;
    bool someText = false;
    for (size_t column = 0; column < table.columnCount(); ++column) {
        const QByteArrayView field = table.field(column, 0);
        if (isNumber(field))
            return false;
        someText = someText || !field.isEmpty();
    }
    return someText;
}

bool hasFieldBelow(const TextTable &table, size_t column)
{
    for (size_t row = 1; row < table.rowCount(); ++row)
        if (!ColumnLayout::IsMissing(table.field(column, row)))
            return true;
    return false;
}

// Needs two rows below the first and two integers in it, so that one large value at the top of a
// lone column is not taken for a year.
bool isHeaderOfNumbers(const TextTable &table)
{
    if (table.rowCount() < 3)
        return false;
    std::optional<long long> previous;
    int fields = 0;
    for (size_t column = 0; column < table.columnCount(); ++column) {
        const QByteArrayView first = table.field(column, 0);
        // A column with nothing in it, as a trailing tab leaves, is passed over without breaking
        // the count. An empty first field above data is not: integerOf finds no integer there and
        // the answer is false.
        if (first.isEmpty() && !hasFieldBelow(table, column))
            continue;
        const std::optional<long long> n = integerOf(first);
        if (!n || (previous && *n != *previous + 1))
            return false;
        previous = n;
        ++fields;
        const qsizetype digits = integerDigits(first);
        for (size_t row = 1; row < table.rowCount(); ++row) {
            const QByteArrayView field = table.field(column, row);
            // 2023 has 4 digits, so 512 below it is fine, but 1000 anywhere below makes the first
            // row plain data.
            if (!ColumnLayout::IsMissing(field) && integerDigits(field) >= digits)
                return false;
        }
    }
    return fields >= 2;
}

// The fields of rows from on, up to the last one that is not empty.
std::vector<QByteArray> upToLastText(const std::vector<QByteArray> &column, size_t from)
{
    // A column shorter than the header row has no values at all.
    const size_t first = std::min(from, column.size());
    // Starting from first makes a column of empty fields give an empty range. Empty fields between
    // values are kept, so later values hold their rows: "1", "", "2", "" → "1", "", "2".
    size_t last = first;
    for (size_t row = first; row < column.size(); ++row)
        if (!column[row].isEmpty())
            last = row + 1;
    return {column.begin() + std::ptrdiff_t(first), column.begin() + std::ptrdiff_t(last)};
}

bool rowIsEmpty(const TextTable &table, size_t row)
{
    for (size_t column = 0; column < table.columnCount(); ++column)
        if (!table.field(column, row).isEmpty())
            return false;
    return true;
}

// Looks at the first row too, so a column with nothing but a header is not empty here, although
// kindOf calls it Empty when that row is the header.
bool columnIsEmpty(const std::vector<QByteArray> &column)
{
    return std::all_of(column.begin(), column.end(),
                       [](const QByteArray &field) { return field.isEmpty(); });
}

} // namespace

TwoColumns ColumnLayout::Proposed(const TextTable &table, const NumberTest &isNumber)
{
    return Apply(table, Of(table, isNumber).proposal);
}

bool ColumnLayout::IsMissing(QByteArrayView text)
{
    // Asked of every field: the CP932 word is converted once.
    static const QByteArray missing = Cp932("欠測");
    // The longest words known, 欠測 in CP932 among them, take 4 bytes, so most longer fields are
    // turned away before any comparison.
    text = withoutBlanks(text);
    if (text.size() > 4)
        return false;
    return text.isEmpty() || text.compare("NA", Qt::CaseInsensitive) == 0 ||
           text.compare("NaN", Qt::CaseInsensitive) == 0 || text == "." || text == "-" ||
           text == missing;
}

ColumnLayout ColumnLayout::Of(const TextTable &table, const NumberTest &isNumber)
{
    return Of(table, isNumber, isTextHeader(table, isNumber) || isHeaderOfNumbers(table));
}

ColumnLayout ColumnLayout::Of(const TextTable &table, const NumberTest &isNumber, bool header)
{
    ColumnLayout layout;
    const size_t from = header ? 1 : 0;
    const int columns = int(table.columnCount());
    layout.levels.resize(size_t(columns));
    std::vector<int> filled;
    for (int column = 0; column < columns; ++column) {
        // Kinds and levels both get one entry per column, empty ones included, so a column's index
        // serves for either.
        layout.kinds.push_back(
            kindOf(table.columns[size_t(column)], from, isNumber, layout.levels[size_t(column)]));
        if (layout.kinds.back() != Kind::Empty)
            filled.push_back(column);
    }
    // Told from the table and not from the header argument, so the question stays open whichever
    // way the user takes the first row.
    layout.headerOfNumbers = isHeaderOfNumbers(table);
    layout.proposal.header = header;

    const auto first = [&](auto test) {
        for (int column = 0; column < columns; ++column)
            if (test(column))
                return column;
        return -1;
    };
    const auto kind = [&](int column) { return layout.kinds[size_t(column)]; };
    const auto levelCount = [&](int column) { return layout.levels[size_t(column)].size(); };
    // A column of exactly two groups wins over one of more groups even when it stands further
    // right; Codes are tried only when there are no Groups at all.
    int group = first([&](int c) { return kind(c) == Kind::Groups && levelCount(c) == 2; });
    if (group < 0)
        group = first([&](int c) { return kind(c) == Kind::Groups; });
    if (group < 0)
        group = first([&](int c) { return kind(c) == Kind::Codes; });
    // Beside a group alone, values that happen to count up are values.
    int value = first([&](int c) { return kind(c) == Kind::Numbers && c != group; });
    if (value < 0 && filled.size() <= 2)
        value = first([&](int c) { return kind(c) == Kind::Id && c != group; });
    ColumnChoice &proposal = layout.proposal;
    // Both kinds a group can have hold at least two levels, so [0] and [1] exist.
    if (group >= 0 && value >= 0) {
        proposal.layout = ColumnChoice::Layout::Long;
        proposal.group = group;
        proposal.value = value;
        proposal.levelX = layout.levels[size_t(group)][0];
        proposal.levelY = layout.levels[size_t(group)][1];
    } else if (columns > 2) {
        // Values before IDs and texts, then any column, kept in their order.
        std::vector<int> order;
        // Each pass adds only columns not yet in order, and the last pass goes over all of them,
        // so order ends with every column once: three at least, and [0] and [1] exist. Kinds Id,
        // Texts, Numbers give the order 2, 0, 1, hence x 0 and y 2. With two columns or fewer the
        // defaults x 0 and y 1 stand.
        const auto add = [&order](int column) {
            if (std::find(order.begin(), order.end(), column) == order.end())
                order.push_back(column);
        };
        for (int column : filled)
            if (kind(column) == Kind::Numbers)
                add(column);
        for (int column : filled)
            add(column);
        for (int column = 0; column < columns; ++column)
            add(column);
        proposal.x = std::min(order[0], order[1]);
        proposal.y = std::max(order[0], order[1]);
    }
    const bool eitherWay = proposal.layout == ColumnChoice::Layout::Long &&
                           (kind(proposal.group) == Kind::Codes || levelCount(proposal.group) > 2);
    layout.needsChoice = filled.size() > 2 || layout.headerOfNumbers || eitherWay;
    return layout;
}

TwoColumns ColumnLayout::Apply(const TextTable &table, const ColumnChoice &choice)
{
    TwoColumns columns;
    const size_t rows = table.rowCount();
    const size_t from = choice.header && rows > 0 ? 1 : 0;
    const bool wide = choice.layout == ColumnChoice::Layout::Wide;
    const int first = wide ? choice.x : choice.group;
    const int second = wide ? choice.y : choice.value;
    static const std::vector<QByteArray> none;
    // An index out of range reads as a column without values. The return type is spelled out
    // because a plain auto would copy the whole column at each call.
    const auto column = [&](int c) -> const std::vector<QByteArray> & {
        return c >= 0 && size_t(c) < table.columnCount() ? table.columns[size_t(c)] : none;
    };
    if (wide) {
        columns.x = upToLastText(column(first), from);
        columns.y = upToLastText(column(second), from);
        if (from > 0) {
            if (!table.field(size_t(first), 0).isEmpty())
                columns.nameX = table.field(size_t(first), 0).toByteArray();
            if (!table.field(size_t(second), 0).isEmpty())
                columns.nameY = table.field(size_t(second), 0).toByteArray();
        }
    } else {
        for (size_t row = from; row < rows; ++row) {
            const QByteArrayView level = table.field(size_t(first), row);
            const QByteArrayView value = table.field(size_t(second), row);
            // Tested before the level is matched, so a missing value in a group that goes to
            // neither sheet is counted too. A row empty all across is skipped uncounted.
            if (IsMissing(level) || IsMissing(value)) {
                columns.missingRows += rowIsEmpty(table, row) ? 0u : 1u;
                continue;
            }
            // The match is on exact bytes, so levelX and levelY must be spelled as the fields are,
            // blanks included. Were both the same, all the rows would go to X.
            if (level == choice.levelX)
                columns.x.push_back(value.toByteArray());
            else if (level == choice.levelY)
                columns.y.push_back(value.toByteArray());
        }
        columns.nameX = choice.levelX;
        columns.nameY = choice.levelY;
        if (from > 0)
            columns.valueTitle = table.field(size_t(second), 0).toByteArray();
    }
    // By index, whatever the layout: any column besides the two read that holds a field, if only a
    // header, makes the notice name the two.
    for (size_t c = 0; c < table.columnCount(); ++c)
        if (int(c) != first && int(c) != second && !columnIsEmpty(table.columns[c]))
            columns.moreColumns = true;
    columns.firstRow = from > 0                   ? TwoColumns::FirstRow::Names
                       : isHeaderOfNumbers(table) ? TwoColumns::FirstRow::NumbersAsData
                                                  : TwoColumns::FirstRow::Data;
    return columns;
}

std::vector<QByteArray> ColumnLayout::LevelsOf(const TextTable &table, bool header, int column,
                                               size_t limit)
{
    std::vector<QByteArray> levels;
    if (column < 0 || size_t(column) >= table.columnCount())
        return levels;
    // Stops at the row that fills the limit, so a column of many different values is not read to
    // its end; a limit of 0 gives none.
    for (size_t row = header ? 1 : 0; row < table.rowCount() && levels.size() < limit; ++row) {
        const QByteArrayView field = table.field(size_t(column), row);
        if (!IsMissing(field) && std::find(levels.begin(), levels.end(), field) == levels.end())
            levels.push_back(field.toByteArray());
    }
    return levels;
}

QByteArray ColumnLayout::ColumnName(const TextTable &table, bool header, int column)
{
    // An empty header field falls through to the number, so a column always has something to be
    // called by. With a header, column must be one the table has.
    if (header && table.rowCount() > 0 && !table.field(size_t(column), 0).isEmpty())
        return table.field(size_t(column), 0).toByteArray();
    return Cp932("列 ") + QByteArray::number(column + 1);
}

QByteArray ColumnLayout::Notice(const TextTable &table, const ColumnChoice &choice,
                                const TwoColumns &columns)
{
    QByteArrayList parts;
    if (columns.firstRow == TwoColumns::FirstRow::Names) {
        parts << Cp932("1 行目を名前にしました");
    } else if (columns.firstRow == TwoColumns::FirstRow::NumbersAsData) {
        QByteArrayList firstRow;
        for (size_t c = 0; c < table.columnCount(); ++c)
            if (!table.field(c, 0).isEmpty())
                firstRow << table.field(c, 0).toByteArray();
        parts << Cp932("1 行目 ") + firstRow.join(", ") + Cp932(" はデータとして読みました");
    }
    if (columns.moreColumns) {
        // Counted by the same test as moreColumns in Apply, so the total takes in columns that
        // hold only a header.
        int filled = 0;
        for (const std::vector<QByteArray> &column : table.columns)
            filled += columnIsEmpty(column) ? 0 : 1;
        const bool wide = choice.layout == ColumnChoice::Layout::Wide;
        parts << QByteArray::number(filled) + Cp932(" 列のうち ") +
                     ColumnName(table, choice.header, wide ? choice.x : choice.group) +
                     Cp932(" と ") +
                     ColumnName(table, choice.header, wide ? choice.y : choice.value) +
                     Cp932(" を読み込みました");
    }
    if (columns.missingRows > 0)
        parts << Cp932("欠測値 ") + QByteArray::number(qulonglong(columns.missingRows)) +
                     Cp932(" 行を除きました");
    // The key is offered only when the first row was open to another reading; a notice of missing
    // rows alone goes without it.
    if (columns.firstRow != TwoColumns::FirstRow::Data)
        parts << Cp932("Ctrl+Z で元に戻せます");
    // The mark goes between the parts and not after the last, and no parts give an empty text.
    return parts.join(Cp932("。"));
}
