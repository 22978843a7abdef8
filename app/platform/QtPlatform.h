#pragma once

#include "app/platform/Platform.h"
#include "app/platform/QtPrinterService.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class QFileDialog;

// Qt's own dialogs and message boxes, modal over the main window and
// captioned with the application's title. A box lays its text out as it
// opens, so it shows the ShownText of a long one.
class QtPlatform : public Platform
{
public:
    explicit QtPlatform(QString applicationTitle);
    ~QtPlatform() override;

    void ShowError(const QString &message) override;
    void ShowMessage(QByteArrayView cp932Text) override;
    std::optional<ColumnChoice> ChooseColumns(const TextTable &table,
                                              const ColumnChoice &proposal) override;
    bool HasDefaultPrinter() override;
    void ExecutePrintDialog() override;
    LinePrinter &CurrentPrinter() override;
    QPagedPaintDevice *CurrentPrinterPages() override;
    void SetPrintJobName(const QString &name) override;

    void setParentWindow(QWidget *parent);

protected:
    std::optional<QString> ShowFileDialog(FileDialogKind kind, const QString &title,
                                          const QString &fileName, const QString &folder) override;

private:
    // Makes the next file dialog after delayMs, in idle time, over the
    // window: never shown before its use, it opens as a new one does but in
    // 8 to 12 ms from the click instead of about 20 (making one takes about
    // 11 ms).
    void prepareSpareDialog(int delayMs);
    // The dialog made ahead, or a new one over owner.
    std::unique_ptr<QFileDialog> takeDialog(QWidget *owner);

    QPointer<QWidget> parent_;
    QPointer<QFileDialog> spare_;
    // Ends the timers that would make a dialog after this platform is gone.
    QObject lifetime_;
    QString title_;
    std::unique_ptr<QtPrinterService> printers_;
};
