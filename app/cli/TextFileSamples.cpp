/*
 * Turns a text file of columns into two samples for the command line, or into a message telling
 * the user which columns or groups to name. The file is read into a table, and the layout proposed
 * for it also settles whether there is a header. Options, when given, are looked up in that table
 * and replace the proposed columns. The caller's samples are written last, so a returned message
 * leaves them as they were.
 */
#include "app/cli/TextFileSamples.h"

#include "analysis/CalculationRun.h"
#include "analysis/TextToReal.h"
#include "sheets/ColumnLayout.h"
#include "sheets/SampleData.h"
#include "sheets/TwoColumnText.h"
#include "textio/Cp932.h"
#include "textio/LineFile.h"

namespace {

// Numbers each column from 1, as columnOf accepts it, so what the list shows can be typed back as
// an option.
QString columnList(const TextTable &table, bool header)
{
    QStringList names;
    for (size_t column = 0; column < table.columnCount(); ++column)
        names << QString::number(column + 1) + u' ' +
                     FromCp932(ColumnLayout::ColumnName(table, header, int(column)));
    return QStringLiteral("列: ") + names.join(QStringLiteral(", "));
}

// The column an option names: a header's field, else a number from 1.
std::optional<int> columnOf(const TextTable &table, bool header, const QString &name)
{
    const QByteArray wanted = ToCp932(name);
    // Header names are tried before numbers: a column headed "2" wins over the second column, and
    // of two equal headers the leftmost is taken.
    if (header && table.rowCount() > 0)
        for (size_t column = 0; column < table.columnCount(); ++column)
            if (table.field(column, 0) == wanted)
                return int(column);
    bool number = false;
    const int column = name.toInt(&number);
    if (number && column >= 1 && size_t(column) <= table.columnCount())
        return column - 1;
    return std::nullopt;
}

} // namespace

std::optional<QString> LoadTextFileSamples(const QString &fileName, char decimalMark,
                                           const ColumnOptions &options, DataFileSamples &samples)
{
    LineFile file;
    AssignLineFile(file, fileName);
    const TextTable table = TwoColumnText::ReadTable(file, decimalMark);
    const ColumnLayout layout = ColumnLayout::Of(
        table, [decimalMark](QByteArrayView text) { return IsNumberText(text, decimalMark); });
    ColumnChoice choice = layout.proposal;
    const QString choose =
        QStringLiteral("--x 列 --y 列 か --group 列 --value 列 [--levels 群,群] で選んでください");
    if (!options.any() && layout.needsChoice)
        return QStringLiteral("列の選び方を決められません。") + columnList(table, choice.header) +
               QStringLiteral("。") + choose;
    if (options.any()) {
        // With a group option given, --x and --y are not read.
        const bool grouping = !options.group.isEmpty();
        const QString &first = grouping ? options.group : options.x;
        const QString &second = grouping ? options.value : options.y;
        const std::optional<int> a = columnOf(table, choice.header, first);
        const std::optional<int> b = columnOf(table, choice.header, second);
        // One column cannot fill both roles, so naming it twice is refused too.
        if (!a || !b || *a == *b)
            return QStringLiteral("列 %1 がありません。").arg(!a ? first : second) +
                   columnList(table, choice.header);
        // Only the layout and its two columns are replaced; the header flag stays as proposed.
        choice.layout = grouping ? ColumnChoice::Layout::Long : ColumnChoice::Layout::Wide;
        (grouping ? choice.group : choice.x) = *a;
        (grouping ? choice.value : choice.y) = *b;
        if (grouping) {
            const std::vector<QByteArray> levels =
                ColumnLayout::LevelsOf(table, choice.header, *a, ColumnLayout::MaxLevels + 1);
            QStringList found;
            for (const QByteArray &level : levels)
                found << FromCp932(level);
            // Exactly two groups need no --levels: found as A, B, they become X = A and Y = B.
            // Otherwise the option's list stands, and an empty one fails the size check below.
            const QStringList wanted =
                options.levels.isEmpty() && levels.size() == 2 ? found : options.levels;
            if (wanted.size() != 2 || wanted[0] == wanted[1] || !found.contains(wanted[0]) ||
                !found.contains(wanted[1]))
                return QStringLiteral("X と Y の群を --levels 群,群 で選んでください。群: ") +
                       found.join(QStringLiteral(", "));
            choice.levelX = ToCp932(wanted[0]);
            choice.levelY = ToCp932(wanted[1]);
        }
    }
    const SampleData data = ColumnLayout::Apply(table, choice).Applied(SampleData());
    samples.nameX = data.nameX;
    samples.nameY = data.nameY;
    samples.valueTitle = data.valueTitle;
    samples.invalid = CollectSamples(data, samples.valuesX, samples.valuesY, decimalMark);
    return std::nullopt;
}
