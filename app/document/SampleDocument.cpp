/*
 * Holds the sheets' data and keeps, for each side, a revision number and a short journal of row
 * edits, so that a reader who remembers a revision can catch up without rereading the sheet. The
 * models' signals arrive at the handlers set up in the constructor, which note a change of rows
 * first and announce it after. That order must hold, because a note is stamped with the revision
 * the coming announcement will make. ChangesSince replays the notes newer than the reader's
 * revision.
 */
#include "app/document/SampleDocument.h"

#include <algorithm>

namespace {

// More rows than this named by the edits since a revision are read afresh.
constexpr size_t JournalRows = 4096;

} // namespace

SampleDocument::SampleDocument() : modelX_(data_.sheetX, this), modelY_(data_.sheetY, this)
{
    for (const auto &[model, part] : {std::pair{&modelX_, SheetX}, std::pair{&modelY_, SheetY}}) {
        const size_t side = part == SheetX ? 0 : 1;
        auto mark = [this, part = part, side] {
            noteWhole(side);
            announce(part);
        };
        // What the views hear of an edit of rows is told whole after it.
        auto markUnlessEditing = [mark, model = model] {
            // Marking in the middle of an edit of rows would clear the journal and raise the
            // revision an extra time for the one edit.
            if (!model->editingRows())
                mark();
        };
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this, model = model, part = part,
                 side](const QModelIndex &top, const QModelIndex &bottom, const QList<int> &roles) {
                    if (model->editingRows())
                        return;
                    // A change of tints alone adds no note, yet the revision still rises;
                    // ChangesSince then gives edits that name no rows, not none.
                    noteRows(side, *model, top, bottom, roles);
                    announce(part);
                });
        connect(model, &QAbstractItemModel::rowsInserted, this, markUnlessEditing);
        connect(model, &QAbstractItemModel::rowsRemoved, this, markUnlessEditing);
        connect(model, &SheetTableModel::rowsChangedOutOfView, this, markUnlessEditing);
        // A reset is marked whole even while rows are being edited.
        connect(model, &QAbstractItemModel::modelReset, this, mark);
        // The new-entry row goes with each collection; no row changed.
        connect(model, &SheetTableModel::newEntryRowChanged, this,
                [this, part = part] { announce(part); });
        connect(model, &SheetTableModel::rowInserted, this, [this, part = part, side](int row) {
            note(side, {0, Edit::Kind::Insert, row, row}, 1);
            announce(part);
        });
        connect(model, &SheetTableModel::rowErased, this, [this, part = part, side](int row) {
            note(side, {0, Edit::Kind::Erase, row, row}, 1);
            announce(part);
        });
        connect(model, &SheetTableModel::rowsReplaced, this,
                [this, model = model, part = part, side](int first, int last, int rowCountBefore) {
                    const int rowCount = model->sheet().RowCount();
                    const auto added = static_cast<size_t>(std::max(rowCount - rowCountBefore, 0));
                    // The new row count is noted before the texts, so a replay has the added rows
                    // before their texts are named. Going from 10 rows to 12 with rows 3 to 11
                    // replaced costs 3 and then 9 of the journal's allowance. Both notes carry the
                    // same revision, as announce runs once, at the end.
                    if (rowCount != rowCountBefore)
                        note(side, {0, Edit::Kind::Resize, rowCount, rowCountBefore}, 1 + added);
                    // When the sheet shrank, the range is cut to the rows left: last 9 with 8 rows
                    // becomes 7.
                    if (last >= first)
                        note(side, {0, Edit::Kind::Texts, first, std::min(last, rowCount - 1)},
                             static_cast<size_t>(last - first + 1));
                    announce(part);
                });
    }
}

void SampleDocument::SetName(Side side, const QByteArray &name)
{
    QByteArray &held = side == Side::X ? data_.nameX : data_.nameY;
    if (held == name)
        return;
    held = name;
    announce(side == Side::X ? NameX : NameY);
}

void SampleDocument::SetValueTitle(const QByteArray &title)
{
    if (data_.valueTitle == title)
        return;
    data_.valueTitle = title;
    announce(ValueTitle);
}

void SampleDocument::SetDecimalMark(char decimalMark)
{
    if (decimalMark == decimalMark_)
        return;
    decimalMark_ = decimalMark;
    modelX_.SetDecimalMark(decimalMark);
    modelY_.SetDecimalMark(decimalMark);
    // Noted after the models have the mark and directly before announce, so that the stamped
    // revision is the one announce makes.
    noteWhole(0);
    noteWhole(1);
    announce(DecimalMark);
}

void SampleDocument::announce(Parts parts)
{
    // The counters rise before the signal, so a slot that asks for a revision gets the new one. A
    // new decimal mark raises both sides; a value title raises none.
    if (parts & (SheetX | DecimalMark))
        ++revisions_[0];
    if (parts & (SheetY | DecimalMark))
        ++revisions_[1];
    if (parts & (NameX | NameY))
        ++namesRevision_;
    emit changed(parts);
}

void SampleDocument::noteWhole(size_t side)
{
    // The revision the announcement that follows makes.
    journals_[side].wholeAt = revisions_[side] + 1;
    journals_[side].edits.clear();
    journals_[side].rows = 0;
}

void SampleDocument::note(size_t side, const Edit &edit, size_t rows)
{
    Journal &journal = journals_[side];
    // Rows are added up over all notes, repeats included: at 4090, a note of 10 more makes 4100,
    // over 4096, and the journal starts again as a whole change. Each note counts at least one
    // row, which also bounds the list's length.
    if (journal.rows + rows > JournalRows) {
        noteWhole(side);
        return;
    }
    Edit noted = edit;
    noted.at = revisions_[side] + 1;
    journal.edits.push_back(noted);
    journal.rows += rows;
}

void SampleDocument::noteRows(size_t side, const SheetTableModel &model, const QModelIndex &top,
                              const QModelIndex &bottom, const QList<int> &roles)
{
    // Tints and tooltips are no change of a text.
    if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::EditRole))
        return;
    // The model names the rows of the window it holds of a long sheet; a
    // change beyond that window comes without its rows.
    if (!top.isValid() || !bottom.isValid() || bottom.row() < top.row()) {
        noteWhole(side);
        return;
    }
    const auto count = static_cast<size_t>(bottom.row() - top.row() + 1);
    // The count comes from the model's rows, but the journal keeps the sheet's own row numbers.
    note(side, {0, Edit::Kind::Texts, model.sheetRow(top), model.sheetRow(bottom)}, count);
}

std::optional<RowEdits> SampleDocument::ChangesSince(Side side, uint64_t revision) const
{
    const Journal &journal = journals_[side == Side::X ? 0 : 1];
    // With wholeAt 8, a reader at revision 7 gets none, while one at 8 has already read the sheet
    // after that change and needs only later edits.
    if (journal.wholeAt > revision)
        return std::nullopt;
    RowEdits edits;
    // Replayed oldest first, since each row number holds for the sheet as it was at that edit; an
    // earlier insert or erase shifts the rows below it.
    for (const Edit &edit : journal.edits) {
        if (edit.at <= revision)
            continue;
        switch (edit.kind) {
        case Edit::Kind::Texts:
            edits.Texts(edit.row, edit.last);
            break;
        case Edit::Kind::Insert:
            edits.Insert(edit.row);
            break;
        case Edit::Kind::Erase:
            edits.Erase(edit.row);
            break;
        case Edit::Kind::Resize:
            edits.Resize(edit.row, edit.last);
            break;
        }
    }
    return edits;
}
