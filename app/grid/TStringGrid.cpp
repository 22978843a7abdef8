#include "app/grid/TStringGrid.h"

#include "app/grid/CellEditorDelegate.h"
#include "app/grid/Cp932Validator.h"
#include "app/grid/LongTextBox.h"
#include "app/grid/SheetContextMenu.h"
#include "app/grid/SheetLabels.h"
#include "app/grid/SheetScrollBar.h"
#include "app/grid/SheetTableModel.h"
#include "app/grid/TypedText.h"
#include "app/platform/MessageBox.h"
#include "sheets/PastedColumn.h"
#include "sheets/SampleSheet.h"
#include "textio/Cp932.h"
#include "textio/SystemErrors.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Row height of the sheets, the header row's included.
constexpr int RowHeight = 24;

void setUpHeader(QHeaderView &header)
{
    header.setSectionResizeMode(QHeaderView::Fixed);
    header.setMinimumSectionSize(1);
    header.setSectionsClickable(false);
    header.setHighlightSections(false);
    header.setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header.setTextElideMode(Qt::ElideNone);
}

} // namespace

TStringGrid::TStringGrid(SheetTableModel &model, MessageBox &messages, NumberTest isNumber,
                         QWidget *parent)
    : QTableView(parent), model_(model), messages_(messages), isNumber_(std::move(isNumber)),
      delegate_(new CellEditorDelegate(this)), sheetBar_(new SheetScrollBar(*this, model)),
      labels_(new SheetLabels(model, this))
{
    setVerticalHeader(labels_);
    setModel(&model_);
    setItemDelegate(delegate_);
    setUpHeader(*horizontalHeader());
    setUpHeader(*verticalHeader());
    // Uniform rows keep a million-row sheet as quick as a short one.
    verticalHeader()->setDefaultSectionSize(RowHeight);
    horizontalHeader()->setFixedHeight(RowHeight);
    setCornerButtonEnabled(false);
    // The sheet's selection is its current cell alone, shown by a frame:
    // a strong one around the typing box while the grid has the focus, a
    // quiet one otherwise (CellEditorDelegate).
    setSelectionMode(QAbstractItemView::NoSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::EditKeyPressed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(&model_, &QAbstractItemModel::modelReset, this, &TStringGrid::showHeaderState);
    connect(&model_, &SheetTableModel::currentCellMoved, this, &TStringGrid::SyncFromSheet);
    // Qt's view forgets that it is editing whenever rows go, even when the
    // typing box sits above them and stays open; a box the view does not
    // know as open would take typing that is no one's visit.
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, [this] {
        const QLineEdit *box = delegate_->openEditor();
        if (state() == NoState && box && !box->isHidden())
            setState(EditingState);
    });
    connect(sheetBar_, &SheetScrollBar::scrollRequested, this, &TStringGrid::scrollSheetTo);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, this, &TStringGrid::viewScrolled);
    // A sheet swapped in (a load, the undoing of a block pasted over both
    // sheets) shows its current cell once the view has laid out the rows it
    // holds, which it does later: its bar's range is still the old sheet's.
    connect(&model_, &QAbstractItemModel::modelReset, this,
            [this] { QTimer::singleShot(0, this, [this] { scrollTo(currentIndex()); }); });
    // Rows that came or went beyond a window the view rests at the end of
    // leave it nowhere further to scroll: the window moves on as scrolling
    // near its end moves it.
    const auto followRows = [this] { viewScrolled(verticalScrollBar()->value()); };
    connect(&model_, &QAbstractItemModel::rowsInserted, this, followRows, Qt::QueuedConnection);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, followRows, Qt::QueuedConnection);
    connect(&model_, &SheetTableModel::rowsChangedOutOfView, this, followRows,
            Qt::QueuedConnection);
    // The sheet's rows, or the window over them, changed (every change of
    // rows ends with currentCellMoved, also where the view's rows stay).
    const auto syncBar = [this] { sheetBar_->Sync(); };
    connect(&model_, &QAbstractItemModel::modelReset, sheetBar_, syncBar);
    connect(&model_, &QAbstractItemModel::layoutChanged, sheetBar_, syncBar);
    connect(&model_, &QAbstractItemModel::rowsInserted, sheetBar_, syncBar);
    connect(&model_, &QAbstractItemModel::rowsRemoved, sheetBar_, syncBar);
    connect(&model_, &SheetTableModel::currentCellMoved, sheetBar_, syncBar);
    // The rows in view set how wide their labels are, once a move or a
    // scroll has put them there: a width changed in the middle of one lays
    // the view out again under it, which the window took for scrolling.
    const auto fitLater = [this] { QTimer::singleShot(0, this, &TStringGrid::fitLabels); };
    connect(&model_, &SheetTableModel::currentCellMoved, this, fitLater);
    connect(&model_, &QAbstractItemModel::layoutChanged, this, fitLater);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, this, fitLater);
    showHeaderState();
    SyncFromSheet();
}

void TStringGrid::SetColWidth(int col, int width)
{
    if (col == 0) {
        labelWidth_ = width;
        verticalHeader()->setFixedWidth(width);
        fitLabels();
    } else {
        setColumnWidth(0, width);
    }
}

void TStringGrid::fitLabels()
{
    QHeaderView &labels = *verticalHeader();
    int wanted = labelWidth_;
    if (model_.windowed()) {
        // The lowest label in view has the most digits.
        const int shown = rowAt(viewport()->height() - 1);
        const int lowest = shown >= 0 ? shown : model_.rowCount() - 1;
        wanted = std::max(wanted,
                          labels_->WidthFor(model_.sheetRow(model_.index(lowest, 0)), labelWidth_));
    }
    const int grow = wanted - labels.width();
    if (grow == 0)
        return;
    // Not a scroll of the user's.
    const bool scrolling = std::exchange(scrolling_, true);
    labels.setFixedWidth(wanted);
    setColumnWidth(0, std::max(columnWidth(0) - grow, 1));
    scrolling_ = scrolling;
}

int TStringGrid::ColWidth(int col) const
{
    return col == 0 ? verticalHeader()->width() : columnWidth(0);
}

void TStringGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // Qt leaves a header that is not yet shown in its old font; the fixed
    // cells are the sheet's and use its font.
    if (event->type() == QEvent::FontChange) {
        horizontalHeader()->setFont(font());
        verticalHeader()->setFont(font());
        fitLabels();
    }
}

void TStringGrid::showHeaderState()
{
    // In the header-ordinary state the header text is row 0's value.
    horizontalHeader()->setVisible(model_.sheet().HeaderFixed());
}

QModelIndex TStringGrid::IndexOf(int sheetRow) const
{
    return model_.indexOfRow(sheetRow);
}

void TStringGrid::GoToRow(int sheetRow)
{
    setFocus(Qt::OtherFocusReason);
    SetCurrentRow(sheetRow);
    scrollTo(IndexOf(sheetRow));
}

void TStringGrid::SetCurrentRow(int sheetRow)
{
    if (sheetRow < model_.sheet().FixedRows() || sheetRow >= model_.sheet().RowCount())
        return;
    const QModelIndex target = IndexOf(sheetRow);
    if (target.isValid()) {
        setCurrentIndex(target);
        return;
    }
    // A row near the current cell: the window moves holding both, and the
    // current cell moves as within it.
    const QModelIndex current = currentIndex();
    if (current.isValid() &&
        std::abs(sheetRow - model_.sheetRow(current)) < SheetTableModel::WindowRows / 2) {
        model_.ShowRow(sheetRow);
        setCurrentIndex(IndexOf(sheetRow));
        return;
    }
    // Farther, the window cannot hold both: the visit ends as a move ends
    // it, and the view's current cell and its typing box go with the window
    // to the row.
    ReportTyping();
    visit_.reset();
    model_.SetCurrentRow(sheetRow);
    RestartTyping();
    if (QLineEdit *box = openBox())
        nameTypingBox(*box, sheetRow);
    scrollTo(currentIndex());
    dropLeftEntryRow();
}

void TStringGrid::scrollSheetTo(int top)
{
    QScrollBar &own = *verticalScrollBar();
    const int fixed = model_.sheet().FixedRows();
    const int page = std::max(own.pageStep(), 1);
    int local = top - (model_.windowStart() - fixed);
    const bool roomAbove = model_.windowStart() > fixed;
    const bool roomBelow = model_.windowStart() + model_.rowCount() < model_.sheet().RowCount();
    if ((local < page && roomAbove) || (local > own.maximum() - page && roomBelow)) {
        scrolling_ = true;
        const int shownTop = top + fixed;
        const int start = model_.WindowStartAround(shownTop + page / 2);
        const int current = model_.sheet().CurrentCell().row;
        if (current < start || current >= start + model_.rowCount()) {
            SetCurrentRow(std::clamp(current, shownTop, shownTop + page - 1));
            carriedRow_ = model_.sheet().CurrentCell().row;
        }
        model_.MoveWindow(start);
        local = top - (model_.windowStart() - fixed);
        scrolling_ = false;
    }
    own.setValue(local);
    keepCarriedRowInSight(top);
}

void TStringGrid::keepCarriedRowInSight(int top)
{
    // A current cell the scrolling brought along goes on coming along, in
    // sight, until the user moves it: 追加 and 削除 act on a row the user
    // sees, never on one passed on the way.
    const int current = model_.sheet().CurrentCell().row;
    if (carriedRow_ != current) {
        carriedRow_.reset();
        return;
    }
    const int page = std::max(verticalScrollBar()->pageStep(), 1);
    const int shownTop = top + model_.sheet().FixedRows();
    const int last = std::min(shownTop + page, model_.sheet().RowCount()) - 1;
    const int to = std::clamp(current, std::min(shownTop, last), last);
    if (to == current || scrolling_)
        return;
    scrolling_ = true;
    SetCurrentRow(to);
    scrolling_ = false;
    carriedRow_ = model_.sheet().CurrentCell().row;
}

void TStringGrid::viewScrolled(int value)
{
    // Scrolled by the wheel, the keys or to the current cell: near the
    // window's ends, the window moves on.
    if (model_.windowed() && !scrolling_)
        scrollSheetTo(value + model_.windowStart() - model_.sheet().FixedRows());
}

QModelIndex TStringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex moved = QTableView::moveCursor(action, modifiers);
    const QModelIndex current = currentIndex();
    if (!model_.windowed() || !current.isValid())
        return moved;
    // The view's moves stop at the window's ends; the sheet's go on.
    const int row = model_.sheetRow(current);
    const int page = std::max(viewport()->height() / RowHeight, 1);
    const bool control = modifiers & Qt::ControlModifier;
    int target = row;
    switch (action) {
    case MoveUp:
        target = row - 1;
        break;
    case MoveDown:
        target = row + 1;
        break;
    case MovePageUp:
        target = row - page;
        break;
    case MovePageDown:
        target = row + page;
        break;
    case MoveHome:
        target = control ? 0 : row;
        break;
    case MoveEnd:
        target = control ? model_.sheet().RowCount() : row;
        break;
    default:
        return moved;
    }
    SetCurrentRow(std::clamp(target, model_.sheet().FixedRows(), model_.sheet().RowCount() - 1));
    return currentIndex();
}

QLineEdit *TStringGrid::TypingBox() const
{
    return delegate_->openEditor();
}

const SampleSheet &TStringGrid::sheet() const
{
    return model_.sheet();
}

std::optional<int> TStringGrid::NewEntryRow() const
{
    return model_.NewEntryRow();
}

void TStringGrid::SyncFromSheet()
{
    const int row = model_.sheet().CurrentCell().row;
    const QModelIndex target = IndexOf(row);
    if (currentIndex() != target) {
        setCurrentIndex(target);
    } else if (QLineEdit *editor = delegate_->openEditor()) {
        // Rows that came or went around the window may have put another
        // row under the box.
        delegate_->setEditorData(editor, target);
        nameTypingBox(*editor, row);
    }
    // A window moved to hold the current cell (an undo far away) puts other
    // rows where the view is, and the view's current cell already on its
    // row: the view goes to it.
    if (model_.windowed() && !scrolling_ && target.isValid() &&
        !viewport()->rect().intersects(visualRect(target)))
        scrollTo(target);
}

bool TStringGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool editing = QTableView::edit(index, trigger, event);
    // Not openBox(): on a move the old box, closing as the new one takes the
    // focus, has just set the view's state back for a moment.
    QLineEdit *editor = editing ? delegate_->openEditor() : nullptr;
    if (editing && editor && (!visit_ || visit_->editor != editor)) {
        const int row = model_.sheetRow(index);
        visit_ = TypingVisit{editor, row, model_.sheet().Cells(1, row)};
    }
    return editing;
}

void TStringGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    const bool visitEnds = visit_ && visit_->editor == editor;
    if (visitEnds) {
        ReportTyping();
        visit_.reset();
    }
    QTableView::closeEditor(editor, hint);
    if (visitEnds)
        dropLeftEntryRow();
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
    const QByteArray before = std::exchange(visit_->text, now);
    if (model_.NewEntryRow() == visit_->row) {
        model_.SetNewEntryRow(std::nullopt);
        emit entryRowTyped(visit_->row, now);
    } else {
        emit typingEdited(visit_->row, before, now);
    }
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
    const int row = model_.sheetRow(current);
    QByteArray text = model_.sheet().Cells(1, row);
    // A text the step put under the box is shown as at the box's opening, so
    // typing replaces it instead of going on after it.
    if (!visit_ || visit_->editor != editor || visit_->row != row || visit_->text != text) {
        openedText_ = text;
        editor->selectAll();
    }
    visit_ = TypingVisit{editor, row, std::move(text)};
}

void TStringGrid::AddEntryRow()
{
    ReportTyping();
    const int row = model_.sheet().RowCount();
    // The current cell moves to the new row, and the typing box with it.
    model_.InsertValueAt(row, {}, {1, row});
    model_.SetNewEntryRow(row);
    entryRowGoneFor_ = nullptr;
}

void TStringGrid::DropEmptyEntryRow(const QObject *pressed)
{
    const std::optional<int> entryRow = model_.NewEntryRow();
    if (!entryRow || !model_.sheet().Value(*entryRow).isEmpty())
        return;
    const int row = *entryRow;
    model_.SetNewEntryRow(std::nullopt);
    if (model_.sheet().CurrentCell().row == row)
        entryRowGoneFor_ = pressed ? pressed : QApplication::focusWidget();
    model_.EraseValueAt(row, model_.sheet().CurrentCell());
}

bool TStringGrid::EntryRowGoesFor(const QObject *pressed) const
{
    if (entryRowGoneFor_ && entryRowGoneFor_ == pressed)
        return true;
    const std::optional<int> entryRow = model_.NewEntryRow();
    return entryRow && model_.sheet().CurrentCell().row == *entryRow &&
           model_.sheet().Value(*entryRow).isEmpty();
}

void TStringGrid::AddMenuAction(QAction *action)
{
    menuActions_.append(action);
}

void TStringGrid::dropLeftEntryRow()
{
    // A box closed as the window went inactive (a dialog, another program)
    // opens again on its row once the focus comes back: nothing is left yet.
    const std::optional<int> entryRow = model_.NewEntryRow();
    if (!entryRow || !isActiveWindow())
        return;
    const QModelIndex current = currentIndex();
    if (openBox() && current.isValid() && model_.sheetRow(current) == *entryRow)
        return;
    DropEmptyEntryRow();
}

void TStringGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // Qt would close the typing box first, handing the focus to the grid,
    // and the next box would take it back: several focus changes for one
    // move, as a screen reader hears them. So the next box opens while the
    // old one still has the focus, which passes once, straight from box to
    // box; the old box then closes without the focus. QTableView's own
    // override only announces the cell as focused, so it is left out too.
    QLineEdit *box = delegate_->openEditor();
    const bool typing = box && box->hasFocus();
    const bool moving = current.isValid() && !model_.changingRows();
    if (typing && moving) {
        // The old box's visit ends here, before the next one begins and while
        // the sheet's current cell is still on its row.
        ReportTyping();
        visit_.reset();
    }
    const bool moved = moving && model_.sheet().SetCurrentCell(1, model_.sheetRow(current));
    if (typing && moved) {
        setState(NoState);
        openTypingBox();
    }
    QAbstractItemView::currentChanged(current, previous);
    if (delegate_->openEditor() && delegate_->openEditor() != box)
        setState(EditingState);
    if (!current.isValid() || model_.changingRows())
        return;
    if (!moved) {
        SyncFromSheet();
        return;
    }
    if (hasFocus())
        openTypingBox();
    // Now that the box is on its new row, a new-entry row it left goes.
    dropLeftEntryRow();
}

void TStringGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    openTypingBox();
}

void TStringGrid::openTypingBox()
{
    const QModelIndex current = currentIndex();
    if (state() == EditingState || !current.isValid())
        return;
    if (!edit(current, AllEditTriggers, nullptr))
        return;
    QLineEdit *box = delegate_->openEditor();
    if (!box)
        return;
    const int row = model_.sheetRow(current);
    openedText_ = model_.sheet().Value(row).toByteArray();
    nameTypingBox(*box, row);
    box->installEventFilter(this);
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint &pos) {
        SheetContextMenu menu(*this, box);
        menu.exec(box->mapToGlobal(pos));
    });
    // The whole text is selected, so typing replaces it: the blank of an
    // inserted row is typed over, not typed after.
    box->selectAll();
    emit typingBoxOpened(box);
}

void TStringGrid::nameTypingBox(QLineEdit &box, int row)
{
    // Named by the sheet's side and the row label, as a screen reader says it.
    const QByteArray label = model_.sheet().Cells(0, row);
    box.setAccessibleName(label.isEmpty() ? accessibleName()
                                          : accessibleName() + u' ' + FromCp932(label));
}

bool TStringGrid::eventFilter(QObject *watched, QEvent *event)
{
    // A text dropped on the typing box is refused as a paste is, with its
    // message, once the drop has ended.
    if (event->type() == QEvent::Drop && watched == delegate_->openEditor()) {
        const QMimeData *dropped = static_cast<QDropEvent *>(event)->mimeData();
        if (dropped && dropped->hasText())
            if (std::optional<QByteArray> refusal = Cp932Validator::RefusalOf(dropped->text())) {
                event->ignore();
                QTimer::singleShot(
                    0, this, [this, text = std::move(*refusal)] { messages_.ShowMessage(text); });
                return true;
            }
    }
    const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    QLineEdit *box = key ? delegate_->openEditor() : nullptr;
    if (box && watched == box) {
        const auto &keyEvent = *static_cast<QKeyEvent *>(event);
        // Keys the typing box has a meaning for are not the window's shortcuts.
        if (event->type() == QEvent::ShortcutOverride && isTypingBoxKey(keyEvent)) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && typingBoxKey(*box, keyEvent))
            return true;
    }
    return QTableView::eventFilter(watched, event);
}

bool TStringGrid::isTypingBoxKey(const QKeyEvent &key)
{
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    return key.matches(QKeySequence::Paste) || key.matches(QKeySequence::Copy) ||
           (modifiers == Qt::NoModifier &&
            (key.key() == Qt::Key_Escape || key.key() == Qt::Key_Return ||
             key.key() == Qt::Key_Enter));
}

bool TStringGrid::typingBoxKey(QLineEdit &box, const QKeyEvent &key)
{
    const int row = model_.sheetRow(currentIndex());
    const bool lastRow = row == model_.sheet().RowCount() - 1;
    if (key.matches(QKeySequence::Paste)) {
        Paste();
        return true;
    }
    // A box standing in for a long text holds only its start, selected or not.
    if (key.matches(QKeySequence::Copy) &&
        (!box.hasSelectedText() || LongTextBox::IsStandIn(box))) {
        CopyCell();
        return true;
    }
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier && key.key() != Qt::Key_Backtab)
        return false;
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab in the typing box leaves the grid, as it does from the grid itself.
        leaveByTab(key.key() == Qt::Key_Tab);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The text is in the cell already; confirming moves on to the next,
        // which below a value on the last row is a new one.
        if (!lastRow)
            SetCurrentRow(row + 1);
        else if (!model_.sheet().Value(row).isEmpty())
            emit entryRowRequested();
        else
            box.selectAll();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // Moved here rather than by QAbstractItemView, which would take the
        // focus from the box first.
        const int to = row + (key.key() == Qt::Key_Down ? 1 : -1);
        if (to >= model_.sheet().FixedRows() && to < model_.sheet().RowCount())
            SetCurrentRow(to);
        else if (key.key() == Qt::Key_Down)
            box.selectAll();
        else
            return false;
        return true;
    }
    case Qt::Key_Escape:
        model_.SetValue(row, openedText_);
        box.selectAll();
        return true;
    default:
        return false;
    }
}

void TStringGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        Paste();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TStringGrid::contextMenuEvent(QContextMenuEvent *event)
{
    SheetContextMenu menu(*this, nullptr);
    menu.exec(event->globalPos());
}

void TStringGrid::PasteClipboard(PasteMode mode)
{
    PasteText(QGuiApplication::clipboard()->text(), mode);
}

template <typename Request> bool TStringGrid::changedBy(Request request)
{
    // Whoever takes the request makes the change, or refuses it (too many
    // rows) in its own way; the model tells which.
    bool changed = false;
    const auto made = [&changed] { changed = true; };
    const QMetaObject::Connection pasted =
        connect(&model_, &SheetTableModel::valuesPasted, this, made);
    const QMetaObject::Connection replaced =
        connect(&model_, &QAbstractItemModel::modelReset, this, made);
    request();
    disconnect(pasted);
    disconnect(replaced);
    return changed;
}

void TStringGrid::PasteText(const QString &text, PasteMode mode)
{
    PastedColumn column;
    try {
        column = ParsePastedColumn(text);
    } catch (const EEncodingError &refused) {
        messages_.ShowMessage(Cp932Validator::RefusedPasteText(refused));
        return;
    }
    if (column.cells.empty())
        return;
    if (column.hasTabs()) {
        pasteSheets(column, text);
        return;
    }
    const bool replacing = mode == PasteMode::Replace;
    QLineEdit *box = delegate_->openEditor();
    if (column.isPlainLine() && box && !replacing) {
        insertIntoBox(*box, text, column.cells.front());
        return;
    }
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    ColumnPaste paste;
    paste.row = replacing ? 1 : model_.sheetRow(current);
    paste.replacing = replacing;
    if (paste.row == 1)
        paste.name = column.HeaderLine(isNumber_);
    paste.texts = std::move(column.cells);
    if (paste.name)
        paste.texts.erase(paste.texts.begin());
    // Into an empty new-entry row the column goes as if Return had not added
    // the row: from the row above, which is given its own text again, so
    // that undoing the paste leaves no empty row.
    const bool intoEntryRow = !replacing && model_.NewEntryRow() == paste.row &&
                              model_.sheet().Value(paste.row).isEmpty();
    if (intoEntryRow) {
        --paste.row;
        paste.texts.insert(paste.texts.begin(), model_.sheet().Value(paste.row).toByteArray());
    }
    if (!changedBy([&] { emit pasteRequested(paste); }))
        return;
    if (intoEntryRow)
        setCurrentIndex(IndexOf(paste.row + 1));
    showPasted();
}

void TStringGrid::pasteSheets(PastedColumn &column, const QString &text)
{
    // The column kept only two fields of a line; a wider block is read anew.
    TextTable table;
    if (column.moreColumns) {
        table = ParsePastedTable(text);
    } else {
        column.seconds.resize(column.cells.size());
        table.columns = {std::move(column.cells), std::move(column.seconds)};
    }
    if (!changedBy([&] { emit sheetsPasteRequested(table); }))
        return;
    showPasted();
}

void TStringGrid::showPasted()
{
    // The paste is a step of its own; Escape gives back what it left.
    openedText_ = model_.sheet().Value(model_.sheet().CurrentCell().row).toByteArray();
    if (QLineEdit *open = openBox())
        open->selectAll();
}

void TStringGrid::insertIntoBox(QLineEdit &box, const QString &line, const QByteArray &cp932Line)
{
    // A text too long to edit in the box goes into the cell, and the box
    // stands in for it; the visit reports the change as typing would.
    const auto intoCell = [this](QByteArrayView text) {
        const QModelIndex current = currentIndex();
        if (current.isValid())
            model_.SetValue(model_.sheetRow(current), text);
    };
    // Into a box standing in for a long text, in place of the whole text.
    if (LongTextBox::IsStandIn(box)) {
        if (LongTextBox::Editable(line.size()))
            LongTextBox::Replace(box, line);
        else
            intoCell(cp932Line);
        return;
    }
    // Otherwise in place of the selection, or at the caret.
    QString after = box.text();
    const int start = box.hasSelectedText() ? box.selectionStart() : box.cursorPosition();
    after.replace(start, box.selectedText().size(), line);
    if (LongTextBox::Editable(after.size()))
        box.insert(line);
    else
        intoCell(TypedTextToCp932(after));
}

QString TStringGrid::ValuesText() const
{
    const SampleSheet &sheet = model_.sheet();
    QByteArray bytes;
    for (int row = 1; row < sheet.RowCount(); ++row) {
        bytes += sheet.Value(row);
        bytes += '\n';
    }
    return FromCp932(bytes);
}

void TStringGrid::CopyValuesToClipboard()
{
    QGuiApplication::clipboard()->setText(ValuesText());
}

void TStringGrid::CopyCell()
{
    const QModelIndex current = currentIndex();
    if (current.isValid())
        QGuiApplication::clipboard()->setText(
            FromCp932(model_.sheet().Value(model_.sheetRow(current))));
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
