#include "datafile/DataFile.h"

#include "textio/SystemErrors.h"

#include <new>
#include <stdexcept>

static void writeSheet(LineFile &file, const QByteArray &name, const SampleSheet &sheet)
{
    const int count = sheet.RowCount() - 1;
    WriteLine(file, {name});
    WriteLine(file, {LineItem(count)});
    for (int row = 1; row <= count; ++row)
        WriteLine(file, {sheet.Value(row)});
}

void SaveDataFile(LineFile &file, const SampleData &data)
{
    OpenForWriting(file);
    writeSheet(file, data.nameX, data.sheetX);
    writeSheet(file, data.nameY, data.sheetY);
    CloseLineFile(file);
}

// The count makes a sheet of its own from the one shown, whose texts a
// load replaces all the same: no copy of them is made.
static void readSheet(LineFile &file, const SampleSheet &shown, QByteArray &name,
                      SampleSheet &sheet)
{
    name = ReadTextLine(file);
    const int32_t count = ReadIntegerLine(file);
    // The sheet refuses a count above its limit (ETooManyRows) before it
    // makes a single row, so even 2147483647 fails at once; long long keeps
    // that count + 1 exact.
    sheet = shown.WithRowCount(static_cast<long long>(count) + 1);
    ReadTextLines(file, sheet.RowCount() - 1, [&](qsizetype first, LineBatch lines) {
        sheet.SetValues(static_cast<int>(first) + 1, lines);
    });
}

SampleData LoadDataFile(LineFile &file, const SampleData &current)
{
    OpenForReading(file);
    SampleData data;
    try {
        readSheet(file, current.sheetX, data.nameX, data.sheetX);
        readSheet(file, current.sheetY, data.nameY, data.sheetY);
    } catch (const std::bad_alloc &) {
        throw EOutOfMemory(EOutOfMemory::During::Load);
    } catch (const std::length_error &) {
        // A line longer than a cell can hold (4 GiB).
        throw EOutOfMemory(EOutOfMemory::During::Load);
    }
    CloseLineFile(file);
    return data;
}
