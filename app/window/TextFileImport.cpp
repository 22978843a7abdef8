#include "app/window/TextFileImport.h"

#include "analysis/TextToReal.h"
#include "app/grid/Cp932Validator.h"
#include "app/history/WindowHistory.h"
#include "app/platform/Platform.h"
#include "app/window/BusyCursor.h"
#include "sheets/ColumnLayout.h"
#include "sheets/SampleData.h"
#include "sheets/TwoColumnText.h"
#include "textio/Cp932.h"
#include "textio/LineFile.h"
#include "textio/SystemErrors.h"

TextFileImport::TextFileImport(Platform &platform, WindowHistory &history, const SampleData &data,
                               const char &decimalMark)
    : platform_(platform), history_(history), data_(data), decimalMark_(decimalMark)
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
    const char mark = decimalMark_;
    LineFile file;
    AssignLineFile(file, fileName);
    TwoColumns columns;
    try {
        const TextTable table = TwoColumnText::ReadTable(file, mark);
        columns = ColumnLayout::Apply(table, ColumnLayout::Of(table, [mark](QByteArrayView text) {
                                                 return IsNumberText(text, mark);
                                             }).proposal);
    } catch (const EEncodingError &refused) {
        busy.end();
        platform_.ShowMessage(Cp932Validator::RefusedPasteText(refused));
        return;
    }
    history_.Replace(columns.Applied(data_), QStringLiteral("CSV を読み込む"));
    lastLoaded_ = fileName;
    busy.end();
    if (columns.moreColumns)
        platform_.ShowMessage(Cp932("読み込んだのは最初の2列だけです。"));
}
