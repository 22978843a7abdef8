#include "analysis/SampleCollection.h"

#include "analysis/MessageBox.h"
#include "analysis/TextToReal.h"
#include "sheets/SampleSheet.h"

#include <QByteArray>

#include <exception>

bool CollectSample(const SampleSheet &sheet, SampleValues &values, char decimalMark,
                   MessageBox &messageBox)
{
    const int n = sheet.RowCount() - 1;
    values.resize(static_cast<size_t>(n) + 1);
    int row = 1;
    try {
        for (; row <= n; ++row)
            values[static_cast<size_t>(row)] = TextToReal(sheet.Value(row), decimalMark);
    } catch (const std::exception &) {
        // Whatever stopped the row, the user sees which row it was, never the
        // conversion's own message.
        const QByteArray message =
            "Error ===>  Cells[1," + QByteArray::number(row) + "] = " + sheet.Cells(1, row);
        messageBox.ShowMessage(message);
        return false;
    }
    return true;
}
