/*
 * Shows the program's dialogs and boxes as stack objects that block in exec until the user
 * answers, each after ShowDialogOwner has brought the parent window back. Printing calls are
 * passed on to a QtPrinterService, which exists only once setParentWindow has run, so that call
 * has to come first.
 */
#include "app/platform/QtPlatform.h"

#include "app/platform/DialogOwner.h"
#include "textio/ShownText.h"

#include <QFileDialog>
#include <QMessageBox>

QtPlatform::QtPlatform(QString applicationTitle) : title_(std::move(applicationTitle)) {}

QtPlatform::~QtPlatform() = default;

void QtPlatform::setParentWindow(QWidget *parent)
{
    parent_ = parent;
    // A second call replaces the service, and with it the printer and settings chosen so far.
    printers_ = std::make_unique<QtPrinterService>(parent);
}

std::optional<QString> QtPlatform::ShowFileDialog(FileDialogKind kind, const QString &title,
                                                  const QString &fileName, const QString &folder)
{
    QFileDialog dialog(parent_, title, folder);
    dialog.setAcceptMode(kind == FileDialogKind::Save ? QFileDialog::AcceptSave
                                                      : QFileDialog::AcceptOpen);
    // A report or data file may be new, and replacing one asks nothing.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // A full path selects the file in its own folder.
    dialog.selectFile(fileName);
    ShowDialogOwner(parent_);
    // Accepted with an empty selection counts as a cancel, which also keeps constFirst below from
    // reading an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void QtPlatform::ShowError(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, title_, ShownText(message), QMessageBox::Ok, parent_);
    // parent_ is a QPointer, so it reads as null once the window is destroyed; ShowDialogOwner
    // then does nothing.
    ShowDialogOwner(parent_);
    box.exec();
}

void QtPlatform::ShowMessage(QByteArrayView cp932Text)
{
    QMessageBox box(QMessageBox::NoIcon, title_, ShownText(cp932Text), QMessageBox::Ok, parent_);
    ShowDialogOwner(parent_);
    box.exec();
}

bool QtPlatform::HasDefaultPrinter()
{
    return printers_->HasDefaultPrinter();
}

void QtPlatform::ExecutePrintDialog()
{
    printers_->ExecutePrintDialog();
}

LinePrinter &QtPlatform::CurrentPrinter()
{
    return printers_->CurrentPrinter();
}

void QtPlatform::SetPrintJobName(const QString &name)
{
    printers_->SetJobName(name);
}
