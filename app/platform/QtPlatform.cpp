#include "app/platform/QtPlatform.h"

#include "app/platform/ColumnChooser.h"
#include "app/platform/DialogOwner.h"
#include "textio/ShownText.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QTimer>

QtPlatform::QtPlatform(QString applicationTitle) : title_(std::move(applicationTitle)) {}

QtPlatform::~QtPlatform()
{
    delete spare_.data();
}

void QtPlatform::setParentWindow(QWidget *parent)
{
    parent_ = parent;
    printers_ = std::make_unique<QtPrinterService>(parent);
    delete spare_.data();
    // Once the window is up and painted.
    prepareSpareDialog(250);
}

void QtPlatform::prepareSpareDialog(int delayMs)
{
    QTimer::singleShot(delayMs, &lifetime_, [this] {
        if (spare_ == nullptr && parent_ != nullptr)
            spare_ = new QFileDialog(parent_);
    });
}

std::unique_ptr<QFileDialog> QtPlatform::takeDialog(QWidget *owner)
{
    QFileDialog *dialog = spare_.data();
    spare_ = nullptr;
    if (dialog == nullptr || dialog->parentWidget() != owner) {
        delete dialog;
        dialog = new QFileDialog(owner);
    }
    return std::unique_ptr<QFileDialog>(dialog);
}

std::optional<QString> QtPlatform::ShowFileDialog(FileDialogKind kind, const QString &title,
                                                  const QString &fileName, const QString &folder)
{
    // A dialog is shown for one use only. One kept between uses carried its
    // last use into the next (its completion list left on the screen, taking
    // the next click) and stayed on the accessibility bus while hidden.
    // The picture is asked for over the results window that asks for it.
    QWidget *owner = parent_;
    if (kind == FileDialogKind::Picture && QApplication::activeWindow())
        owner = QApplication::activeWindow();
    const std::unique_ptr<QFileDialog> shown = takeDialog(owner);
    QFileDialog &dialog = *shown;
    dialog.setWindowTitle(title);
    dialog.setDirectory(folder);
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
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    const QString chosen = accepted ? dialog.selectedFiles().constFirst() : QString();
    // The next after what this one was asked for.
    prepareSpareDialog(0);
    if (!accepted)
        return std::nullopt;
    return chosen;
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
