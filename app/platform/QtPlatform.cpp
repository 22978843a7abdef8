#include "app/platform/QtPlatform.h"

#include "app/platform/ColumnChooser.h"
#include "app/platform/DialogOwner.h"
#include "textio/ShownText.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrinter>

QtPlatform::QtPlatform(QString applicationTitle) : title_(std::move(applicationTitle)) {}

QtPlatform::~QtPlatform() = default;

void QtPlatform::setParentWindow(QWidget *parent)
{
    parent_ = parent;
    printers_ = std::make_unique<QtPrinterService>(parent);
}

std::optional<QString> QtPlatform::ShowFileDialog(FileDialogKind kind, const QString &title,
                                                  const QString &fileName, const QString &folder)
{
    // A new dialog for each use. One kept between uses carried its last use
    // into the next (its completion list left on the screen, taking the next
    // click; an open's check refusing an existing name in a save) and stayed
    // on the accessibility bus while hidden.
    // The picture is asked for over the results window that asks for it.
    QWidget *owner = parent_;
    if (kind == FileDialogKind::Picture && QApplication::activeWindow())
        owner = QApplication::activeWindow();
    QFileDialog dialog(owner, title, folder);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (kind == FileDialogKind::Picture) {
        // Replacing a picture asks first. The format goes by the suffix,
        // which a name typed without one gets from the filter chosen.
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters({QStringLiteral("PNG (*.png)"), QStringLiteral("SVG (*.svg)"),
                               QStringLiteral("PDF (*.pdf)")});
        dialog.setDefaultSuffix(QStringLiteral("png"));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog](const QString &filter) {
                             dialog.setDefaultSuffix(filter.section(u'.', 1).chopped(1));
                         });
    } else {
        // A report or data file may be new, and replacing one asks nothing.
        dialog.setAcceptMode(kind == FileDialogKind::Save ? QFileDialog::AcceptSave
                                                          : QFileDialog::AcceptOpen);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    }
    // A full path selects the file in its own folder.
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

std::optional<ColumnChoice> QtPlatform::ChooseColumns(const TextTable &table,
                                                      const ColumnChoice &proposal)
{
    ColumnChooser chooser(table, proposal, parent_);
    chooser.setWindowTitle(QStringLiteral("列の選択"));
    ShowDialogOwner(parent_);
    if (chooser.exec() != QDialog::Accepted)
        return std::nullopt;
    return chooser.choice();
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
