#pragma once

#include <QPen>
#include <QPointer>
#include <QStyledItemDelegate>

class QLineEdit;

// The typing box of a sheet. Every change the user types reaches the sheet at
// once, so a button pressed mid-edit sees what is on the screen. Characters
// that CP932 cannot hold are refused as they are typed, line ends never get
// in, and a text of any length fits (a long one as LongTextBox shows it,
// which the box never writes back). The current cell keeps a frame, so the
// row the row buttons act on shows while the grid has no focus: a strong one
// around the typing box of the sheet that has the focus, where typing goes,
// and a quiet one everywhere else.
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
    // The typing box sits inside the strong frame, which shows around it.
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

    // The pen of the current cell's frame in view: while the focus is in view
    // or in its typing box, 2 px of the palette's Highlight; otherwise, in the
    // other sheet and in both while a button or a name box has the focus,
    // 1 px of its inactive Highlight.
    //   focus in X's typing box → X 2 px Highlight, Y 1 px inactive Highlight
    //   focus on 追加（X）     → X and Y 1 px inactive Highlight
    static QPen CurrentCellPen(const QWidget &view);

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
