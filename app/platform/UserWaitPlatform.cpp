/*
 * Forwards each dialog or box to the wrapped platform while a local Shown holds the count up;
 * nested ones count 2, then 1, so waiting ends with the outermost.
 */
#include "app/platform/UserWaitPlatform.h"

std::optional<QString> UserWaitPlatform::ShowFileDialog(FileDialogKind kind, const QString &title,
                                                        const QString &fileName, const QString &)
{
    const Shown shown(shown_);
    // The folder passed in is dropped, as this public call has the wrapped platform choose from
    // its own.
    return platform_.ExecuteFileDialog(kind, title, fileName);
}

void UserWaitPlatform::ShowError(const QString &message)
{
    const Shown shown(shown_);
    platform_.ShowError(message);
}

void UserWaitPlatform::ShowMessage(QByteArrayView cp932Text)
{
    const Shown shown(shown_);
    platform_.ShowMessage(cp932Text);
}

std::optional<ColumnChoice> UserWaitPlatform::ChooseColumns(const TextTable &table,
                                                            const ColumnChoice &proposal)
{
    const Shown shown(shown_);
    return platform_.ChooseColumns(table, proposal);
}

void UserWaitPlatform::ExecutePrintDialog()
{
    // Confirming while a listing prints can throw EPrinterError through here; unwinding still
    // lowers the count.
    const Shown shown(shown_);
    platform_.ExecutePrintDialog();
}
