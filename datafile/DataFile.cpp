#include "datafile/DataFile.h"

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

static void readSheet(LineFile &file, QByteArray &name, SampleSheet &sheet)
{
    name = ReadTextLine(file);
    const int32_t count = ReadIntegerLine(file);
    // One resize, then each row is written once. The sheet refuses a count
    // above its limit (ETooManyRows) before it makes a single row, so even
    // 2147483647 fails at once; long long keeps that count + 1 exact.
    sheet.SetRowCount(static_cast<long long>(count) + 1);
    const int rowCount = sheet.RowCount();
    for (int row = 1; row < rowCount; ++row)
        sheet.SetValue(row, ReadTextLine(file));
}

SampleData LoadDataFile(LineFile &file, const SampleData &current)
{
    OpenForReading(file);
    SampleData data = current;
    readSheet(file, data.nameX, data.sheetX);
    readSheet(file, data.nameY, data.sheetY);
    CloseLineFile(file);
    return data;
}
