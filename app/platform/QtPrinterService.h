#pragma once

#include "textio/LinePrinter.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QPrinter;
class PagePrinter;

// The current printer: created on first use, chosen by the print dialog, and
// kept with its settings from one listing to the next.
class QtPrinterService
{
public:
    explicit QtPrinterService(QWidget *parent);
    ~QtPrinterService();

    bool HasDefaultPrinter();
    // Printer choice and copies only; a cancel keeps the printer chosen before.
    // While a listing is still printing, the dialog changes nothing, and
    // confirming it throws EPrinterError "現在印刷中です".
    void ExecutePrintDialog();
    LinePrinter &CurrentPrinter();
    // The printer itself, to draw a page of pictures on, with the job's
    // name. Throws EPrinterError "現在印刷中です" while a listing prints.
    QPrinter &CurrentPrinterPages();
    // The document name of the next job, which print queues show.
    void SetJobName(const QString &name);

private:
    QPrinter &printer();
    PagePrinter &pages();
    int execute(QPrinter &printer); // the dialog's result

    QPointer<QWidget> parent_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<PagePrinter> pages_;
    QString jobName_;
};
