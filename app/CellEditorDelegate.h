#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class QLineEdit;

// The typing box of a sheet. Every change the user types reaches the sheet at
// once, so a button pressed mid-edit sees what is on the screen. Characters
// that CP932 cannot hold are refused as they are typed. Fixed cells are
// painted in the normal text colour although they take no input.
class CellEditorDelegate : public QStyledItemDelegate
{
public:
    explicit CellEditorDelegate(QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

    // The typing box now open, if any.
    QLineEdit *openEditor() const { return editor_; }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    mutable QPointer<QLineEdit> editor_;
};
