#pragma once

#include "app/platform/Platform.h"
#include "app/platform/QtPrinterService.h"

#include <QPointer>
#include <QWidget>

#include <memory>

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
    QPointer<QWidget> parent_;
    QString title_;
    std::unique_ptr<QtPrinterService> printers_;
};
