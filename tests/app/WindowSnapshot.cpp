/*
 * Copies both names and the value texts of both sheets out of a SampleData, so that two moments of
 * a window can be compared afterwards. Of and SavedPart fill a snapshot through sheetOf and differ
 * in the first row taken and in whether the header state counts. Digest and Difference then read
 * the copies alone: one folds them into a fixed-size value, the other goes through names, X and Y
 * in that order and words the first mismatch.
 */
#include "WindowSnapshot.h"

#include "textio/Cp932.h"

#include <QHashFunctions>

namespace {

// A text for a message: its start, and its length in bytes.
QString shown(const QByteArray &text)
{
    // Bytes, not characters: a text of 40 bytes is shown whole, one of 41 as its first 40 followed
    // by "…".
    constexpr qsizetype Shown = 40;
    QString start = FromCp932(text.left(Shown));
    start.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    // One arg call fills all three places, so a %2 inside the text itself is not taken for a place
    // to fill.
    return QStringLiteral("\"%1%2\" (%3 bytes)")
        .arg(start, text.size() > Shown ? QStringLiteral("…") : QString(),
             QString::number(text.size()));
}

} // namespace

WindowSnapshot::Sheet WindowSnapshot::sheetOf(const SampleSheet &sheet, int firstRow,
                                              bool withFixedRows)
{
    Sheet taken;
    // Without the header state the field is 0 in both snapshots and cannot make them differ.
    taken.fixedRows = withFixedRows ? sheet.FixedRows() : 0;
    taken.firstRow = firstRow;
    for (int row = firstRow; row < sheet.RowCount(); ++row)
        taken.cells << sheet.Cells(1, row);
    return taken;
}

WindowSnapshot WindowSnapshot::Of(const SampleData &data)
{
    WindowSnapshot snapshot;
    snapshot.nameX_ = data.nameX;
    snapshot.nameY_ = data.nameY;
    snapshot.x_ = sheetOf(data.sheetX, 0, true);
    snapshot.y_ = sheetOf(data.sheetY, 0, true);
    return snapshot;
}

WindowSnapshot WindowSnapshot::SavedPart(const SampleData &data)
{
    WindowSnapshot snapshot;
    snapshot.nameX_ = data.nameX;
    snapshot.nameY_ = data.nameY;
    snapshot.x_ = sheetOf(data.sheetX, 1, false);
    snapshot.y_ = sheetOf(data.sheetY, 1, false);
    return snapshot;
}

QByteArray WindowSnapshot::Digest() const
{
    // Qt's hash of bytes under the seed 0, the same in every process (any
    // other seed is mixed with one of the process's own), quick over texts
    // of millions of bytes, chained over the sizes and texts.
    size_t hash = 0;
    auto add = [&hash](QByteArrayView text) {
        // The size goes in with the bytes, so {"ab", "c"} and {"a", "bc"} feed the hash
        // differently.
        hash = qHashMulti(0, hash, text.size(), qHashBits(text.data(), size_t(text.size()), 0));
    };
    add(nameX_);
    add(nameY_);
    for (const Sheet *sheet : {&x_, &y_}) {
        add(QByteArray::number(sheet->fixedRows) + ' ' + QByteArray::number(sheet->firstRow) + ' ' +
            QByteArray::number(sheet->cells.size()));
        for (const QByteArray &cell : sheet->cells)
            add(cell);
    }
    // Widened first, so a digest has eight bytes whatever the width of size_t.
    const quint64 value = hash;
    return QByteArray(reinterpret_cast<const char *>(&value), sizeof value);
}

// Empty when nothing differs. Both sheets must start at the same row, since firstRow is not
// compared here.
QString WindowSnapshot::sheetDifference(const char *side, const Sheet &expected,
                                        const Sheet &actual)
{
    if (expected.fixedRows != actual.fixedRows)
        return QStringLiteral("%1: %2 fixed rows where %3 were expected")
            .arg(QLatin1String(side))
            .arg(actual.fixedRows)
            .arg(expected.fixedRows);
    // The loop below indexes both lists with one i and relies on this check. Adding firstRow turns
    // cells back into the sheet's row count: three cells from row 1 on make 3 + 1 = 4.
    if (expected.cells.size() != actual.cells.size())
        return QStringLiteral("%1: row count %2 where %3 was expected")
            .arg(QLatin1String(side))
            .arg(actual.cells.size() + actual.firstRow)
            .arg(expected.cells.size() + expected.firstRow);
    for (qsizetype i = 0; i < expected.cells.size(); ++i) {
        if (expected.cells[i] != actual.cells[i])
            return QStringLiteral("%1 row %2: %3 where %4 was expected")
                .arg(QLatin1String(side))
                .arg(i + expected.firstRow)
                .arg(shown(actual.cells[i]), shown(expected.cells[i]));
    }
    return QString();
}

QString WindowSnapshot::Difference(const WindowSnapshot &expected, const WindowSnapshot &actual)
{
    if (expected.nameX_ != actual.nameX_)
        return QStringLiteral("X name: %1 where %2 was expected")
            .arg(shown(actual.nameX_), shown(expected.nameX_));
    if (expected.nameY_ != actual.nameY_)
        return QStringLiteral("Y name: %1 where %2 was expected")
            .arg(shown(actual.nameY_), shown(expected.nameY_));
    const QString x = sheetDifference("X", expected.x_, actual.x_);
    return x.isEmpty() ? sheetDifference("Y", expected.y_, actual.y_) : x;
}
