#pragma once

#include "app/platform/Platform.h"
#include "app/platform/QtPrinterService.h"

#include <QPointer>
#include <QWidget>

class QFileDialog;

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
    // The file dialog of the last use, ready for the next, or a new one.
    QFileDialog &preparedFileDialog();
    std::optional<QString> ShowPictureDialog(const QString &title, const QString &fileName,
                                             const QString &folder);

    QPointer<QWidget> parent_;
    // Made at the first use and kept (the parent window owns it): making a
    // QFileDialog takes about 11 ms of the 20 to 30 a user waits for one.
    QPointer<QFileDialog> fileDialog_;
    QString title_;
    std::unique_ptr<QtPrinterService> printers_;
};
