#include "app/platform/QtPlatform.h"

#include "app/platform/DialogOwner.h"
#include "textio/ShownText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>

QtPlatform::QtPlatform(QString applicationTitle) : title_(std::move(applicationTitle)) {}

QtPlatform::~QtPlatform()
{
    delete fileDialog_.data();
}

void QtPlatform::setParentWindow(QWidget *parent)
{
    parent_ = parent;
    printers_ = std::make_unique<QtPrinterService>(parent);
}

QFileDialog &QtPlatform::preparedFileDialog()
{
    // A kept dialog shows what its last use left (a typed name, a selected
    // file) unless both are cleared, in Qt's own widgets of those names;
    // should a Qt have none such, every use gets a new dialog.
    if (fileDialog_ && fileDialog_->parentWidget() == parent_.data()) {
        auto *name = fileDialog_->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *files = fileDialog_->findChild<QAbstractItemView *>(QStringLiteral("listView"));
        if (name != nullptr && files != nullptr && files->selectionModel() != nullptr) {
            files->selectionModel()->clear();
            name->clear();
            fileDialog_->setHistory({});
            return *fileDialog_;
        }
    }
    delete fileDialog_.data();
    fileDialog_ = new QFileDialog(parent_);
    // A report or data file may be new, and replacing one asks nothing.
    fileDialog_->setFileMode(QFileDialog::AnyFile);
    fileDialog_->setOption(QFileDialog::DontConfirmOverwrite, true);
    return *fileDialog_;
}

std::optional<QString> QtPlatform::ShowFileDialog(FileDialogKind kind, const QString &title,
                                                  const QString &fileName, const QString &folder)
{
    if (kind == FileDialogKind::Picture)
        return ShowPictureDialog(title, fileName, folder);
    QFileDialog &dialog = preparedFileDialog();
    dialog.setWindowTitle(title);
    dialog.setDirectory(folder);
    dialog.setAcceptMode(kind == FileDialogKind::Save ? QFileDialog::AcceptSave
                                                      : QFileDialog::AcceptOpen);
    // A full path selects the file in its own folder.
    dialog.selectFile(fileName);
    ShowDialogOwner(parent_);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtPlatform::ShowPictureDialog(const QString &title, const QString &fileName,
                                                     const QString &folder)
{
    // Rarely asked for, so made anew each time, over the results window
    // that asks for it; replacing a picture asks first.
    QWidget *owner = parent_;
    if (QApplication::activeWindow())
        owner = QApplication::activeWindow();
    QFileDialog dialog(owner, title, folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The format goes by the suffix, which a name typed without one gets
    // from the filter chosen.
    dialog.setNameFilters({QStringLiteral("PNG (*.png)"), QStringLiteral("SVG (*.svg)"),
                           QStringLiteral("PDF (*.pdf)")});
    dialog.setDefaultSuffix(QStringLiteral("png"));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString &filter) {
                         dialog.setDefaultSuffix(filter.section(u'.', 1).chopped(1));
                     });
    dialog.selectFile(fileName);
    ShowDialogOwner(owner);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void QtPlatform::ShowError(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, title_, ShownText(message), QMessageBox::Ok, parent_);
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

QPagedPaintDevice *QtPlatform::CurrentPrinterPages()
{
    return &printers_->CurrentPrinterPages();
}

void QtPlatform::SetPrintJobName(const QString &name)
{
    printers_->SetJobName(name);
}
