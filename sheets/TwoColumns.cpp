#include "sheets/TwoColumns.h"

#include <array>

namespace {

// Row i's field of a column that may be shorter than the block.
QByteArrayView fieldOf(const std::vector<QByteArray> &column, size_t row)
{
    return row < column.size() ? QByteArrayView(column[row]) : QByteArrayView();
}

// The fields of rows from … end − 1, up to the last one that is not empty.
std::vector<QByteArray> upToLastText(const std::vector<QByteArray> &column, size_t from, size_t end)
{
    size_t last = from;
    for (size_t row = from; row < end; ++row)
        if (!fieldOf(column, row).isEmpty())
            last = row + 1;
    std::vector<QByteArray> texts;
    texts.reserve(last - from);
    for (size_t row = from; row < last; ++row)
        texts.push_back(fieldOf(column, row).toByteArray());
    return texts;
}

// The long layout of rows from … end − 1 with its labels in `labels` and its
// values in `values`, if the rows have it.
std::optional<TwoColumns> splitByLabel(const std::vector<QByteArray> &labels,
                                       const std::vector<QByteArray> &values, size_t from,
                                       size_t end, const NumberTest &isNumber)
{
    // Two distinct labels first: a third ends the search before any text is
    // read as a number, so a wide block costs a few rows.
    std::array<QByteArrayView, 2> found;
    size_t count = 0;
    for (size_t row = from; row < end; ++row) {
        const QByteArrayView label = fieldOf(labels, row);
        if (label.isEmpty() && fieldOf(values, row).isEmpty())
            continue;
        if (label.isEmpty())
            return std::nullopt;
        if (count > 0 && label == found[0])
            continue;
        if (count > 1 && label == found[1])
            continue;
        if (count == 2)
            return std::nullopt;
        found[count++] = label;
    }
    // Two rows, one of each label, are more likely two subjects of a wide
    // block than two groups of one value each, which no t-test can take.
    if (count != 2 || isNumber(found[0]) || isNumber(found[1]))
        return std::nullopt;
    TwoColumns columns;
    for (size_t row = from; row < end; ++row) {
        const QByteArrayView label = fieldOf(labels, row);
        if (label.isEmpty())
            continue;
        const QByteArrayView value = fieldOf(values, row);
        if (!isNumber(value))
            return std::nullopt;
        (label == found[0] ? columns.x : columns.y).push_back(value.toByteArray());
    }
    if (columns.x.size() + columns.y.size() < 3)
        return std::nullopt;
    columns.nameX = found[0].toByteArray();
    columns.nameY = found[1].toByteArray();
    return columns;
}

} // namespace

TwoColumns TwoColumns::FromFields(const std::vector<QByteArray> &first,
                                  const std::vector<QByteArray> &second, const NumberTest &isNumber)
{
    const size_t rows = first.size();
    for (size_t from : {size_t{0}, size_t{1}}) {
        if (from >= rows)
            break;
        if (auto columns = splitByLabel(first, second, from, rows, isNumber))
            return *columns;
        if (auto columns = splitByLabel(second, first, from, rows, isNumber))
            return *columns;
    }
    TwoColumns columns;
    size_t from = 0;
    const bool header = rows > 0 && !(first[0].isEmpty() && fieldOf(second, 0).isEmpty()) &&
                        !isNumber(first[0]) && !isNumber(fieldOf(second, 0));
    if (header) {
        from = 1;
        if (!first[0].isEmpty())
            columns.nameX = first[0];
        if (!fieldOf(second, 0).isEmpty())
            columns.nameY = second[0];
    }
    columns.x = upToLastText(first, from, rows);
    columns.y = upToLastText(second, from, rows);
    return columns;
}

SampleData TwoColumns::Applied(const SampleData &current) const
{
    SampleData data;
    data.sheetX = current.sheetX.WithValues(x);
    data.sheetY = current.sheetY.WithValues(y);
    data.nameX = nameX.value_or(current.nameX);
    data.nameY = nameY.value_or(current.nameY);
    return data;
}
