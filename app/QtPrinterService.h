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
    void ExecutePrintDialog();
    LinePrinter &CurrentPrinter();

private:
    QPrinter &printer();

    QPointer<QWidget> parent_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<PagePrinter> pages_;
};
