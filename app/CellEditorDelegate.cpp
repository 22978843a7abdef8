/*
 * Opens a frameless line edit over a cell and carries its text to the model and back. Each typed
 * change emits commitData, which the view answers through setModelData; the model's dataChanged
 * then leads back to setEditorData. Both directions compare texts first, so the round trip ends
 * there.
 */
#include "app/CellEditorDelegate.h"

#include "app/Cp932Validator.h"

#include <QLineEdit>

CellEditorDelegate::CellEditorDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QWidget *CellEditorDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                          const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setValidator(new Cp932Validator(editor));
    // textEdited fires for typing but not for setText, so a text loaded by setEditorData is not
    // committed back.
    connect(editor, &QLineEdit::textEdited, this,
            [this, editor] { emit const_cast<CellEditorDelegate *>(this)->commitData(editor); });
    editor_ = editor;
    return editor;
}

void CellEditorDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *lineEdit = static_cast<QLineEdit *>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    // Our own commit comes back as a change of this cell; leave the cursor be.
    if (lineEdit->text() != text)
        lineEdit->setText(text);
}

void CellEditorDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                      const QModelIndex &index) const
{
    const QString text = static_cast<QLineEdit *>(editor)->text();
    if (model->data(index, Qt::EditRole).toString() != text)
        model->setData(index, text, Qt::EditRole);
}

void CellEditorDelegate::initStyleOption(QStyleOptionViewItem *option,
                                         const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The base class takes cells without item flags as disabled, which would grey their text.
    option->state |= QStyle::State_Enabled;
}
