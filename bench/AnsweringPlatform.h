/*
 * Stands in for the user in timing runs, so that no dialog or box waits. A caller sets answer
 * first, runs the operation, then reads answered and failed.
 */
#pragma once

#include "app/platform/Platform.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

// Answers every file dialog at once with one name; any box is a broken run.
class AnsweringPlatform : public Platform
{
public:
    QString answer;
    // Taken as the file dialog is answered, so a timing can start after it; a later dialog
    // overwrites it.
    std::chrono::steady_clock::time_point answered;
    // Set by either box and not cleared here, so one check after the run is enough.
    bool failed = false;

    void ShowError(const QString &message) override
    {
        std::fprintf(stderr, "error box: %s\n", qPrintable(message));
        failed = true;
    }
    void ShowMessage(QByteArrayView) override
    {
        std::fprintf(stderr, "unexpected message box\n");
        failed = true;
    }
    std::optional<ColumnChoice> ChooseColumns(const TextTable &,
                                              const ColumnChoice &proposal) override
    {
        return proposal;
    }
    bool HasDefaultPrinter() override { return false; }
    void ExecutePrintDialog() override {}
    // With no default printer, 印刷 throws before it gets here.
    LinePrinter &CurrentPrinter() override { throw std::logic_error("no printer here"); }
    QPagedPaintDevice *CurrentPrinterPages() override { return nullptr; }
    void SetPrintJobName(const QString &) override {}

protected:
    std::optional<QString> ShowFileDialog(FileDialogKind, const QString &, const QString &,
                                          const QString &) override
    {
        answered = std::chrono::steady_clock::now();
        return answer;
    }
};
