#include "app/TStringGrid.h"

#include "app/CellEditorDelegate.h"
#include "app/SheetTableModel.h"
#include "sheets/SampleSheet.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

TStringGrid::TStringGrid(SheetTableModel &model, QWidget *parent)
    : QTableView(parent), model_(model), delegate_(new CellEditorDelegate(this))
{
    setModel(&model_);
    setItemDelegate(delegate_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Uniform rows keep a million-row sheet as quick as a short one.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(24);
    horizontalHeader()->setMinimumSectionSize(1);
    // The sheet's selection is its current cell alone, shown by the typing
    // box and the focus frame rather than a filled cell.
    setSelectionMode(QAbstractItemView::NoSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::EditKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

const SampleSheet &TStringGrid::sheet() const
{
    return model_.sheet();
}

void TStringGrid::InsertRow()
{
    model_.InsertRow();
    SyncFromSheet();
}

void TStringGrid::DeleteRow()
{
    model_.DeleteRow();
    SyncFromSheet();
}

void TStringGrid::SetValueAt(int row, QByteArrayView text, SampleSheet::Cell current)
{
    model_.SetValue(row, text);
    moveCurrentCell(current);
}

void TStringGrid::InsertValueAt(int row, QByteArrayView text, SampleSheet::Cell current)
{
    model_.InsertValueAt(row, text);
    moveCurrentCell(current);
}

void TStringGrid::EraseValueAt(int row, SampleSheet::Cell current)
{
    model_.EraseValueAt(row);
    moveCurrentCell(current);
}

void TStringGrid::SwapSheet(SampleSheet &other)
{
    model_.SwapSheet(other);
    SyncFromSheet();
}

void TStringGrid::moveCurrentCell(SampleSheet::Cell current)
{
    model_.sheet().SetCurrentCell(current.col, current.row);
    SyncFromSheet();
}

void TStringGrid::SyncFromSheet()
{
    const SampleSheet::Cell cell = model_.sheet().CurrentCell();
    const QModelIndex target = model_.index(cell.row, cell.col);
    if (currentIndex() != target)
        setCurrentIndex(target);
    else if (QLineEdit *editor = delegate_->openEditor())
        delegate_->setEditorData(editor, target);
}

bool TStringGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool editing = QTableView::edit(index, trigger, event);
    QLineEdit *editor = openBox();
    if (editing && editor && (!visit_ || visit_->editor != editor))
        visit_ = TypingVisit{editor, index.row(), model_.sheet().Cells(1, index.row())};
    return editing;
}

void TStringGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (visit_ && visit_->editor == editor) {
        ReportTyping();
        visit_.reset();
    }
    QTableView::closeEditor(editor, hint);
}

void TStringGrid::ReportTyping()
{
    // A box released without closing (its row gone, a reset) ended its visit
    // with whatever took its cell away.
    if (!visit_ || visit_->editor != openBox() || visit_->row >= model_.sheet().RowCount()) {
        visit_.reset();
        return;
    }
    QByteArray now = model_.sheet().Cells(1, visit_->row);
    if (now == visit_->text)
        return;
    QByteArray before = std::exchange(visit_->text, now);
    if (typingObserver_)
        typingObserver_(visit_->row, std::move(before), std::move(now));
}

QLineEdit *TStringGrid::openBox() const
{
    // A closed box lingers until it is deleted later.
    return state() == EditingState ? delegate_->openEditor() : nullptr;
}

void TStringGrid::RestartTyping()
{
    QLineEdit *editor = openBox();
    const QModelIndex current = currentIndex();
    if (!editor || !current.isValid()) {
        visit_.reset();
        return;
    }
    visit_ = TypingVisit{editor, current.row(), model_.sheet().Cells(1, current.row())};
}

void TStringGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (!current.isValid() || model_.changingRows())
        return;
    if (!model_.sheet().SetCurrentCell(current.column(), current.row())) {
        SyncFromSheet();
        return;
    }
    if (hasFocus())
        openTypingBox();
}

void TStringGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    openTypingBox();
}

void TStringGrid::openTypingBox()
{
    const QModelIndex current = currentIndex();
    if (state() == EditingState || !current.isValid() || model_.isFixed(current))
        return;
    if (edit(current, AllEditTriggers, nullptr)) {
        if (QLineEdit *editor = delegate_->openEditor()) {
            editor->installEventFilter(this);
            // The whole text is selected, so typing replaces it: the blank of
            // an inserted row is typed over, not typed after.
            editor->selectAll();
        }
    }
}

bool TStringGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Tab in the typing box leaves the grid, as it does from the grid itself.
    if (event->type() == QEvent::KeyPress && watched == delegate_->openEditor()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            leaveByTab(key == Qt::Key_Tab);
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void TStringGrid::leaveByTab(bool forward)
{
    // Walk the window's tab chain from the grid itself, stepping over its own
    // typing box, which sits right after it in the chain.
    for (QWidget *w = forward ? nextInFocusChain() : previousInFocusChain(); w != this;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (isAncestorOf(w) || w->window() != window())
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled()) {
            w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}
