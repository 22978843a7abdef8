#include "datafile/PrintedListing.h"

#include "textio/Cp932.h"

static void writeSheet(LineFile &file, const QByteArray &heading, const QByteArray &name,
                       const SampleSheet &sheet)
{
    WriteLine(file);
    WriteLine(file, {heading, name});
    WriteLine(file);
    WriteLine(file, {"Data ="});
    // Events are handled while pages go out, and one of them may delete rows
    // or load a shorter file: the count stays as read, and a row that has
    // gone since reads, as any cell outside the sheet, as the empty text.
    const int rowCount = sheet.RowCount();
    for (int row = 1; row < rowCount; ++row)
        WriteLine(file, {LineItem(row, 5), ":   ", sheet.Cells(1, row)});
}

void WritePrintedListing(LineFile &file, const SampleData &data)
{
    OpenForWriting(file);
    writeSheet(file, Cp932("第１変数 = "), data.nameX, data.sheetX);
    writeSheet(file, Cp932("第２変数 = "), data.nameY, data.sheetY);
    CloseLineFile(file);
}
