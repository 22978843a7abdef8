#include "app/grid/CellEditorDelegate.h"

#include "app/grid/Cp932Validator.h"
#include "app/grid/LongTextBox.h"
#include "app/grid/SheetTableModel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPainter>

#include <limits>

namespace {

// The strong frame's width, which the typing box keeps clear of.
constexpr int StrongWidth = 2;

} // namespace

CellEditorDelegate::CellEditorDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QWidget *CellEditorDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                          const QModelIndex &) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    // QLineEdit's default of 32767 would cut a longer loaded text as soon as
    // the box opened on it.
    editor->setMaxLength(std::numeric_limits<int>::max());
    editor->setValidator(new Cp932Validator(editor));
    // Values are numbers: an input method left in full-width mode would type
    // "１２．５", which no calculation takes.
    editor->setInputMethodHints(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText |
                                Qt::ImhNoAutoUppercase);
    connect(editor, &QLineEdit::textEdited, this, &CellEditorDelegate::commitTyping);
    LongTextBox::Guard(*editor);
    editor_ = editor;
    return editor;
}

void CellEditorDelegate::commitTyping()
{
    if (auto *editor = qobject_cast<QWidget *>(sender()))
        emit commitData(editor);
}

QLineEdit *CellEditorDelegate::openEditor() const
{
    // A box being destroyed is a QWidget only by now, which a static cast
    // would not see.
    return qobject_cast<QLineEdit *>(editor_.data());
}

namespace {

// The cell's text as the sheet holds it, whole.
QByteArrayView valueOf(const QModelIndex &index)
{
    const auto &model = static_cast<const SheetTableModel &>(*index.model());
    return model.sheet().Value(model.sheetRow(index));
}

} // namespace

void CellEditorDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto &box = static_cast<QLineEdit &>(*editor);
    // Our own commit comes back as a change of this cell; leave the cursor be.
    const QByteArrayView value = valueOf(index);
    if (!LongTextBox::Shows(box, value))
        LongTextBox::Show(box, value);
}

void CellEditorDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                      const QModelIndex &index) const
{
    const auto &box = static_cast<const QLineEdit &>(*editor);
    // A box standing in for a long text shows only its start; the cell keeps
    // the whole of it.
    if (LongTextBox::IsStandIn(box) || LongTextBox::Shows(box, valueOf(index)))
        return;
    model->setData(index, box.text(), Qt::EditRole);
}

bool CellEditorDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
        return false;
    // A popup (the box's context menu, a completion list) takes the keys for
    // a while, not the cell: closing the box under it would take the menu's
    // editing items away while it is open.
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent *>(event)->reason() == Qt::PopupFocusReason)
        return false;
    return QStyledItemDelegate::eventFilter(object, event);
}

void CellEditorDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    if (!view || view->currentIndex() != index)
        return;
    painter->save();
    painter->setPen(CurrentCellPen(*view));
    painter->setBrush(Qt::NoBrush);
    // Either frame runs along the middle of the strong one's band, so both
    // cover the pixels just inside the cell's edge.
    const qreal inset = StrongWidth / 2.0;
    painter->drawRect(QRectF(option.rect).adjusted(inset, inset, -inset, -inset));
    painter->restore();
}

void CellEditorDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                              const QModelIndex &index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    editor->setGeometry(editor->geometry().marginsRemoved(
        QMargins(StrongWidth, StrongWidth, StrongWidth, StrongWidth)));
}

QPen CellEditorDelegate::CurrentCellPen(const QWidget &view)
{
    const bool focused = view.hasFocus() || view.isAncestorOf(QApplication::focusWidget());
    QPen pen(
        view.palette().color(focused ? QPalette::Active : QPalette::Inactive, QPalette::Highlight),
        focused ? StrongWidth : 1);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}
