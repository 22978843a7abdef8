/*
 * Reads a text file into a table and passes it to TableImport, which fills the sheets. Choose only
 * adds a dialog before Load.
 */
#include "app/window/TextFileImport.h"

#include "app/grid/Cp932Validator.h"
#include "app/platform/Platform.h"
#include "app/window/BusyCursor.h"
#include "app/window/TableImport.h"
#include "sheets/TwoColumnText.h"
#include "textio/LineFile.h"
#include "textio/SystemErrors.h"

TextFileImport::TextFileImport(Platform &platform, TableImport &tables, const char &decimalMark)
    : platform_(platform), tables_(tables), decimalMark_(decimalMark)
{
}

void TextFileImport::Choose()
{
    const std::optional<QString> chosen = platform_.ExecuteFileDialog(
        Platform::FileDialogKind::Open, QStringLiteral("CSV を読み込む"), QString());
    if (chosen)
        Load(*chosen);
}

void TextFileImport::Load(const QString &fileName)
{
    BusyCursor busy;
    LineFile file;
    AssignLineFile(file, fileName);
    TextTable table;
    try {
        // Only a character refusal is handled here; other failures go on to the caller's Dispatch.
        table = TwoColumnText::ReadTable(file, decimalMark_);
    } catch (const EEncodingError &refused) {
        busy.end();
        platform_.ShowMessage(Cp932Validator::RefusedPasteText(refused));
        return;
    }
    // Take may open the column chooser, so the busy cursor must end first.
    busy.end();
    // A cancelled chooser leaves the earlier name in place.
    if (tables_.Take(table, QStringLiteral("CSV を読み込む")))
        lastLoaded_ = fileName;
}
