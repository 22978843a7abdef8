#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

class QLineEdit;

// The typing box of a sheet. Every change the user types reaches the sheet at
// once, so a button pressed mid-edit sees what is on the screen. Characters
// that CP932 cannot hold are refused as they are typed, line ends never get
// in, and a text of any length fits. The current cell keeps a frame, so the
// row the row buttons act on shows while the grid has no focus.
class CellEditorDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CellEditorDelegate(QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

    // Keys go on to the grid, which gives Return, Escape and Tab their
    // meaning; Qt's own would close the box. Losing the focus still commits.
    bool eventFilter(QObject *object, QEvent *event) override;

    // The typing box now open, if any; none while it is being destroyed.
    QLineEdit *openEditor() const;

private slots:
    // The typing box that sent the change commits it to the model.
    void commitTyping();

private:
    mutable QPointer<QWidget> editor_;
};
