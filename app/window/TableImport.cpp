/*
 * Turns a block of columns into new contents for both sheets and hands them to the history as one
 * step. Take settles the column choice, asking the user if the layout is in doubt, then applies
 * it, replaces the data and reports in the status line.
 */
#include "app/window/TableImport.h"

#include "analysis/TextToReal.h"
#include "app/history/WindowHistory.h"
#include "app/platform/Platform.h"
#include "sheets/ColumnLayout.h"
#include "sheets/SampleData.h"
#include "textio/Cp932.h"

namespace {

// The first row and the width: blocks of the same export share them.
QByteArray firstRowOf(const TextTable &table)
{
    // For a first row ID, 群, 値 the key is "3", "ID", "群" and "値" joined by tabs.
    QByteArray key = QByteArray::number(qulonglong(table.columnCount()));
    for (size_t column = 0; column < table.columnCount(); ++column)
        key += '\t' + table.field(column, 0).toByteArray();
    return key;
}

} // namespace

TableImport::TableImport(Platform &platform, WindowHistory &history, const SampleData &data,
                         const char &decimalMark, Status status)
    : platform_(platform), history_(history), data_(data), decimalMark_(decimalMark),
      status_(std::move(status))
{
}

bool TableImport::Take(const TextTable &table, const QString &stepName)
{
    // Copied because the chooser waits for the user, when the window's mark may change.
    const char mark = decimalMark_;
    const ColumnLayout layout =
        ColumnLayout::Of(table, [mark](QByteArrayView text) { return IsNumberText(text, mark); });
    ColumnChoice choice = layout.proposal;
    if (layout.needsChoice) {
        const QByteArray key = firstRowOf(table);
        // A remembered choice only presets the chooser; the user is still asked.
        if (const auto remembered = remembered_.find(key); remembered != remembered_.end())
            choice = remembered->second;
        const std::optional<ColumnChoice> chosen = platform_.ChooseColumns(table, choice);
        if (!chosen)
            return false;
        choice = *chosen;
        remembered_[key] = choice;
    }
    const TwoColumns columns = ColumnLayout::Apply(table, choice);
    // The new contents are built before the history is called, so a column that is too long throws
    // with the sheets and status unchanged.
    history_.Replace(columns.Applied(data_), stepName);
    status_(FromCp932(ColumnLayout::Notice(table, choice, columns)));
    return true;
}
