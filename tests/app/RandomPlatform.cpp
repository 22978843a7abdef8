/*
 * Plays the dialogs, boxes and printers of a random run and leaves the decisions to callbacks set
 * by whoever drives it. A dialog or box first goes through the scripted base class or is recorded
 * here, then shown() runs whileShown, during which the window may lose its activation, and the
 * answer goes back after that.
 */
#include "RandomPlatform.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>

RandomPlatform::RandomPlatform()
{
    hasPrinter = true;
    qprinter_.setOutputFormat(QPrinter::PdfFormat);
    qprinter_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                        QMarginsF(20, 30, 20, 30), QPageLayout::Point));
}

void RandomPlatform::shown()
{
    if (whileShown)
        whileShown();
}

void RandomPlatform::ShowError(const QString &message)
{
    ScriptedPlatform::ShowError(message);
    shown();
}

void RandomPlatform::ShowMessage(QByteArrayView cp932Text)
{
    ScriptedPlatform::ShowMessage(cp932Text);
    shown();
}

std::optional<ColumnChoice> RandomPlatform::ChooseColumns(const TextTable &table,
                                                          const ColumnChoice &proposal)
{
    acceptColumnProposal();
    const std::optional<ColumnChoice> choice = ScriptedPlatform::ChooseColumns(table, proposal);
    shown();
    return choice;
}

void RandomPlatform::ExecutePrintDialog()
{
    ScriptedPlatform::ExecutePrintDialog();
    shown();
}

LinePrinter &RandomPlatform::CurrentPrinter()
{
    if (!toPdf)
        return printer;
    // A job still going out keeps its file.
    if (!pages_.printing())
        qprinter_.setOutputFileName(pdfFile);
    // Called before the printer is handed out, so the driver can start its timer ahead of the
    // first page.
    if (whenPrinting)
        whenPrinting();
    return pages_;
}

void RandomPlatform::SetPrintJobName(const QString &name)
{
    // pages_ gets the name whichever printer is in use, as toPdf may change between jobs.
    ScriptedPlatform::SetPrintJobName(name);
    pages_.SetJobName(name);
}

std::optional<QString> RandomPlatform::ShowFileDialog(FileDialogKind kind, const QString &title,
                                                      const QString &fileName,
                                                      const QString &folder)
{
    cursors.append(cursorNow());
    fileDialogs.append({kind, title, fileName, folder});
    if (!chooseFile) {
        // A dialog nobody is set to answer counts as cancelled, and its title stays in unexpected
        // for the driver to report.
        unexpected.append(title);
        return std::nullopt;
    }
    shown();
    // A two-column text file goes into the sheets by rules of its own, which
    // the run's promises about data files do not model: the user cancels.
    if (title == QStringLiteral("CSV を読み込む"))
        return std::nullopt;
    return chooseFile(kind);
}
