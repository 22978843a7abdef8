#pragma once

#include "app/platform/MessageBox.h"
#include "textio/LinePrinter.h"

#include <QString>

#include <optional>

class QWidget;

// The window's only way to the user's dialogs and boxes. The program uses Qt's
// (QtPlatform); tests script the answers.
class Platform : public MessageBox
{
public:
    enum class FileDialogKind { Open, Save };

    // A modal file dialog with no filter and no default extension that accepts
    // a name that does not exist yet and asks nothing before replacing one.
    // It opens in the folder of the file last chosen in any file dialog of
    // this run, the first time in the working directory; nothing of it is
    // kept between runs. Returns the chosen full path, or nothing when the
    // user cancels.
    //   chose "/data/a.dat" → the next dialog opens in "/data"
    std::optional<QString> ExecuteFileDialog(FileDialogKind kind, const QString &title,
                                             const QString &fileName);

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

protected:
    // The dialog itself, opening in folder (an absolute path).
    virtual std::optional<QString> ShowFileDialog(FileDialogKind kind, const QString &title,
                                                  const QString &fileName,
                                                  const QString &folder) = 0;

private:
    QString lastFolder_;
};
