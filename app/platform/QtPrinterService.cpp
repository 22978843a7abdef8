#include "app/platform/QtPrinterService.h"

#include "app/platform/DialogOwner.h"
#include "app/platform/EPrinterError.h"
#include "app/platform/PagePrinter.h"
#include "textio/Cp932.h"

#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>

namespace {

// What Qt's print dialog changes on the printer before it is confirmed:
// choosing a printer in its list switches the printer at once, and the new
// printer brings its own page size, margins, duplex and colour defaults.
struct Selection
{
    QPrinter::OutputFormat format;
    QString name;
    QPageLayout layout;
    QPrinter::DuplexMode duplex;
    QPrinter::ColorMode color;
};

Selection selectionOf(const QPrinter &printer)
{
    return {printer.outputFormat(), printer.printerName(), printer.pageLayout(), printer.duplex(),
            printer.colorMode()};
}

// Sets back only what differs, as a printer that is printing refuses (and
// warns about) any change.
void restore(QPrinter &printer, const Selection &selection)
{
    if (printer.outputFormat() != selection.format)
        printer.setOutputFormat(selection.format);
    if (printer.printerName() != selection.name)
        printer.setPrinterName(selection.name);
    if (!printer.pageLayout().isEquivalentTo(selection.layout))
        printer.setPageLayout(selection.layout);
    if (printer.duplex() != selection.duplex)
        printer.setDuplex(selection.duplex);
    if (printer.colorMode() != selection.color)
        printer.setColorMode(selection.color);
}

} // namespace

QtPrinterService::QtPrinterService(QWidget *parent) : parent_(parent) {}

QtPrinterService::~QtPrinterService() = default;

bool QtPrinterService::HasDefaultPrinter()
{
    return !QPrinterInfo::defaultPrinter().isNull();
}

void QtPrinterService::ExecutePrintDialog()
{
    QPrinter &current = printer();
    if (pages_ && pages_->printing()) {
        // A printer that is printing refuses every change (each with a
        // warning), so this dialog works on a stand-in that is then dropped.
        QPrinter standIn(QPrinter::HighResolution);
        standIn.setPrinterName(current.printerName());
        if (execute(standIn) == QDialog::Accepted)
            throw EPrinterError(Cp932("現在印刷中です"));
        return;
    }
    const Selection before = selectionOf(current);
    if (execute(current) != QDialog::Accepted)
        restore(current, before);
}

int QtPrinterService::execute(QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent_);
    dialog.setOptions(QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize);
    // With CUPS, Qt shows its page range group even when page ranges are not
    // offered (CUPS would pick the pages); the listing always prints whole.
    // The group is shown while the dialog opens, so it is hidden just after.
    QTimer::singleShot(0, &dialog, [&dialog] {
        if (auto *ranges = dialog.findChild<QWidget *>(QStringLiteral("gbPrintRange")))
            ranges->hide();
    });
    ShowDialogOwner(parent_);
    return dialog.exec();
}

LinePrinter &QtPrinterService::CurrentPrinter()
{
    return pages();
}

QPrinter &QtPrinterService::CurrentPrinterPages()
{
    if (pages().printing())
        throw EPrinterError(Cp932("現在印刷中です"));
    printer().setDocName(jobName_);
    return printer();
}

void QtPrinterService::SetJobName(const QString &name)
{
    jobName_ = name;
    pages().SetJobName(name);
}

PagePrinter &QtPrinterService::pages()
{
    if (!pages_)
        pages_ = std::make_unique<PagePrinter>(printer());
    return *pages_;
}

QPrinter &QtPrinterService::printer()
{
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}
