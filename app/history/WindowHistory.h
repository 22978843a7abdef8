#pragma once

#include "app/grid/TStringGrid.h"
#include "app/history/HistoryStep.h"
#include "app/history/WindowParts.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUndoStack>

#include <array>
#include <memory>
#include <vector>

class QAction;
class QKeyEvent;
class QWidget;
class StackEntry;

// The window's undo history, one step for each change of the user's data:
// a visit of a typing box or of a name box that changed its text, a text
// dropped on a name box that has no focus, a row button that changed a
// sheet, a row that Return added with its first text, a load, a paste, a
// sheet's digits made half-width. Ctrl+Z undoes and Ctrl+Y or
// Ctrl+Shift+Z redo wherever the focus is in the window, except that a name
// box with something of its own to undo (redo) does that first; in a typing
// box they are always the window's. A typing visit still open is made a
// step before any other step, undo or redo. The oldest steps go beyond Limit
// steps, and beyond the byte bound: as a step is made, the oldest go while
// what the steps hold (HistoryStep::HeldBytes) is more than the bound, but
// the newest step stays, however large, so the last load can be undone.
//   bound 100 MB, loads replacing 40 MB each: the last two loads undo
class WindowHistory : public QObject
{
    Q_OBJECT

public:
    static constexpr int Limit = 100;
    static constexpr size_t MaxByteBound = size_t{256} << 20;

    // byteBound: DefaultByteBound, or a small one for a test.
    WindowHistory(QWidget &window, WindowParts parts, size_t byteBound);

    // 256 MiB, or an eighth of the physical memory where that is less; 256
    // MiB where it is not known (0).
    //   16 GiB → 256 MiB;  1 GiB → 128 MiB;  0 → 256 MiB
    static size_t DefaultByteBound(size_t physicalMemory);

    // The row buttons. A deletion that changes nothing (one row left) is no
    // step, nor is one of the empty row Return added, which goes as the
    // button (`pressed`) takes the focus; an insertion into a full sheet
    // throws ETooManyRows, changing nothing.
    void InsertRow(TStringGrid &grid);
    void DeleteRow(TStringGrid &grid, const QObject *pressed);
    // Shows the loaded data in place of the window's; its step keeps the
    // replaced data.
    void Load(SampleData loaded);
    // The same for the data a block of two columns brought (a paste, a text
    // file), as the step named stepName.
    void Replace(SampleData replacement, const QString &stepName);
    // A column pasted into grid's sheet (TStringGrid's pasteRequested), from
    // its row on or in place of the whole sheet, and the sheet's name where
    // the paste brings one: one step. Too many rows throw ETooManyRows,
    // changing nothing.
    //   a b c, {2, {"x"}, "体重"} → a x c, name 体重;  undo → a b c, the old name
    void Paste(TStringGrid &grid, const TStringGrid::ColumnPaste &paste);
    // grid's sheet as one empty row; a sheet that is one already is no step.
    void Clear(TStringGrid &grid);
    // The full-width digits, signs and points of grid's value cells turned
    // to ASCII (HalfWidthChanges), one step; none when nothing changes.
    void ConvertToHalfWidth(TStringGrid &grid);

    void Undo();
    void Redo();

    // Enabled while there is a step to undo (redo); the window triggers Undo
    // and Redo from them under its error handling.
    QAction *undoAction() const { return undoAction_; }
    QAction *redoAction() const { return redoAction_; }

    // What the steps hold now, counted as each was done.
    size_t HeldBytes() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct NameVisit
    {
        QLineEdit *box;
        SampleDocument::Side side;
        bool open = false;
        QByteArray text;
    };

    // Where the keyboard focus was as a step began: in a sheet, whose typing
    // box the step may take away, or on another control.
    struct Focus
    {
        TStringGrid *grid = nullptr;
        QPointer<QWidget> control;
    };

    // Makes open visits steps, takes empty new-entry rows away, runs op, then
    // restarts the visits from what op left; op's own moves of typing boxes
    // are not the user's edits. The focus stays where it was: in a sheet, in
    // the current cell's typing box, even where op took the box away; on
    // another control, on that control.
    template <typename Op> void step(Op op);
    // The step's change is made here; one that fails is no step.
    void push(std::unique_ptr<HistoryStep> step);
    // Drops the oldest steps while the steps hold more than the bound.
    void keepWithinBound();
    const StackEntry &entry(int index) const;
    void reportVisits();
    void restartVisits();
    void reportName(NameVisit &visit);
    NameVisit &nameOf(const TStringGrid &grid);
    Focus focusNow() const;
    void giveFocusBack(const Focus &focus);
    bool leftToTheBox(QObject *watched, const QKeyEvent &key) const;

    WindowParts parts_;
    size_t byteBound_;
    QUndoStack stack_;
    QAction *undoAction_;
    QAction *redoAction_;
    std::array<NameVisit, 2> names_;
    bool stepping_ = false;
};
