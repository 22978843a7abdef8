#pragma once

#include "app/platform/PagePrinter.h"
#include "ScriptedPlatform.h"

#include <QPrinter>
#include <QString>

#include <functional>
#include <optional>

// The scripted platform of a random run: each file dialog is answered when it
// shows, by whoever drives the run (a file, or a cancel), and each dialog or
// box may take the window's activation while it shows, as a real one does.
// The current printer is the recording one or Qt's PDF output into pdfFile.
class RandomPlatform : public ScriptedPlatform
{
public:
    RandomPlatform();

    std::function<std::optional<QString>(FileDialogKind kind)> chooseFile;
    // Runs while each file dialog, message box, error box or print dialog
    // is shown.
    std::function<void()> whileShown;

    bool toPdf = false;
    QString pdfFile;
    // Runs as a listing starts on the PDF printer.
    std::function<void()> whenPrinting;

    void ShowError(const QString &message) override;
    void ShowMessage(QByteArrayView cp932Text) override;
    // The proposal taken, as Return takes it.
    std::optional<ColumnChoice> ChooseColumns(const TextTable &table,
                                              const ColumnChoice &proposal) override;
    void ExecutePrintDialog() override;
    LinePrinter &CurrentPrinter() override;
    void SetPrintJobName(const QString &name) override;

protected:
    std::optional<QString> ShowFileDialog(FileDialogKind kind, const QString &title,
                                          const QString &fileName, const QString &folder) override;

private:
    void shown();

    QPrinter qprinter_{QPrinter::HighResolution};
    PagePrinter pages_{qprinter_};
};
