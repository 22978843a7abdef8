#pragma once

#include "app/platform/MessageBox.h"
#include "sheets/ColumnChoice.h"
#include "textio/LinePrinter.h"

#include <QString>

#include <optional>

class QPagedPaintDevice;
class QWidget;
struct TextTable;

// The window's only way to the user's dialogs and boxes. The program uses Qt's
// (QtPlatform); tests script the answers.
class Platform : public MessageBox
{
public:
    // Open and Save choose data files; Report is the open dialog choosing
    // 計算's report file, which keeps a folder of its own so that it does not
    // open among the data files. Picture is the save dialog of the results
    // window's picture, with a folder of its own too, offering PNG, SVG and
    // PDF, and asking before it replaces a file.
    enum class FileDialogKind { Open, Save, Report, Picture };

    // A modal file dialog with no filter and no default extension that accepts
    // a name that does not exist yet and asks nothing before replacing one.
    // A proposed file name (a full path) opens the dialog in that file's
    // folder with the file selected, so Return takes that very file. Without
    // one it opens in the folder of the file last chosen in a dialog of its
    // own side (data files: Open and Save; reports: Report), the first time
    // in the working directory; nothing of it is kept between runs. Returns
    // the chosen full path, or nothing when the user cancels.
    //   Save, chose "/data/a.dat"       → the next Save or Open opens in "/data"
    //   Report, chose "/out/r.txt"      → the next Report opens in "/out"
    //   Open, proposing "/data/a.dat"   → opens in "/data", a.dat selected
    std::optional<QString> ExecuteFileDialog(FileDialogKind kind, const QString &title,
                                             const QString &fileName);

    // The column chooser 「列の選択」 over the window: the first rows of the
    // table, the columns by name, and the layout (two value columns, or a
    // group column and a value column with the groups of X and Y), set to
    // proposal so that Return takes it. Returns the user's choice, or
    // nothing for a cancel.
    virtual std::optional<ColumnChoice> ChooseColumns(const TextTable &table,
                                                      const ColumnChoice &proposal) = 0;

    // The default error box: error icon, the text, one OK button.
    virtual void ShowError(const QString &message) = 0;

    // Printing goes to the current printer, which the print dialog chooses.
    // Confirming the dialog while a listing still prints throws EPrinterError
    // "現在印刷中です" and changes nothing.
    virtual bool HasDefaultPrinter() = 0;
    virtual void ExecutePrintDialog() = 0;
    // The text device of the current printer. Its beginJob throws EPrinterError
    // when the printer cannot be opened or a job is still being printed.
    virtual LinePrinter &CurrentPrinter() = 0;
    // The name that the next print job carries, as print queues show it.
    virtual void SetPrintJobName(const QString &name) = 0;
    // The same current printer as pages to draw on, for the results
    // window's page; throws EPrinterError "現在印刷中です" while a listing
    // still prints. Null where this platform has no such pages to give.
    virtual QPagedPaintDevice *CurrentPrinterPages() = 0;

protected:
    // The dialog itself, opening in folder (an absolute path), with fileName
    // (empty, or a full path in folder) selected.
    virtual std::optional<QString> ShowFileDialog(FileDialogKind kind, const QString &title,
                                                  const QString &fileName,
                                                  const QString &folder) = 0;

private:
    QString dataFolder_;
    QString reportFolder_;
    QString pictureFolder_;
};
