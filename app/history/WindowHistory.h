#pragma once

#include "app/history/WindowParts.h"

#include <QByteArray>
#include <QObject>
#include <QUndoStack>

#include <array>
#include <functional>

class QAction;
class QKeyEvent;
class QWidget;

// The window's undo history, one step for each change of the user's data:
// a visit of a typing box or of a name box that changed its text, a row
// button that changed a sheet, a load, a paste. Ctrl+Z undoes and Ctrl+Y or
// Ctrl+Shift+Z redo wherever the focus is in the window, except that a name
// box with something of its own to undo (redo) does that first. A typing
// visit still open is made a step before any other step, undo or redo.
// The oldest steps go beyond Limit.
class WindowHistory : public QObject
{
public:
    static constexpr int Limit = 100;

    WindowHistory(QWidget &window, WindowParts parts);
    ~WindowHistory() override;

    // The row buttons: the change, then its step. One that changes nothing
    // (a deletion on one row, a refused insertion) is no step.
    void InsertRow(TStringGrid &grid);
    void DeleteRow(TStringGrid &grid);
    // Shows the loaded data in place of the window's; its step keeps the
    // replaced data.
    void Load(SampleData loaded);

    // Any other change of the data: change does it and gives back the step
    // that undoes it (or nullptr when it changed nothing), such as a
    // PasteCommand. Open visits become steps first.
    void Record(const std::function<QUndoCommand *()> &change);

    void Undo();
    void Redo();

    // For the window to run under its error handling.
    QAction *undoAction() const { return undoAction_; }
    QAction *redoAction() const { return redoAction_; }
    const QUndoStack &steps() const { return stack_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct NameVisit
    {
        QLineEdit *box;
        QByteArray *name;
        bool open = false;
        QByteArray text;
    };

    // Makes open visits steps, runs op, then restarts the visits from what op
    // left; op's own moves of typing boxes are not the user's edits.
    template <typename Op> void step(Op op);
    void reportVisits();
    void restartVisits();
    void reportName(NameVisit &visit);
    bool leftToTheBox(QObject *watched, const QKeyEvent &key) const;

    QWidget &window_;
    WindowParts parts_;
    QUndoStack stack_;
    QAction *undoAction_;
    QAction *redoAction_;
    std::array<NameVisit, 2> names_;
    bool stepping_ = false;
};
