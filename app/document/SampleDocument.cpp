#include "app/document/SampleDocument.h"

#include <algorithm>

namespace {

// More rows than this changed since a revision are read afresh.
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
        connect(model, &QAbstractItemModel::dataChanged, this,
                [this, model = model, part = part,
                 side](const QModelIndex &top, const QModelIndex &bottom, const QList<int> &roles) {
                    noteRows(side, *model, top, bottom, roles);
                    announce(part);
                });
        connect(model, &QAbstractItemModel::rowsInserted, this, mark);
        connect(model, &QAbstractItemModel::rowsRemoved, this, mark);
        connect(model, &QAbstractItemModel::modelReset, this, mark);
        connect(model, &SheetTableModel::newEntryRowChanged, this, mark);
        connect(model, &SheetTableModel::rowsChangedOutOfView, this, mark);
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
    noteWhole(0);
    noteWhole(1);
    announce(DecimalMark);
}

void SampleDocument::announce(Parts parts)
{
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
    journals_[side].rows.clear();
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
    Journal &journal = journals_[side];
    const auto count = static_cast<size_t>(bottom.row() - top.row() + 1);
    if (journal.rows.size() + count > JournalRows) {
        noteWhole(side);
        return;
    }
    for (int row = model.sheetRow(top); row <= model.sheetRow(bottom); ++row)
        journal.rows.emplace_back(revisions_[side] + 1, row);
}

std::optional<std::vector<int>> SampleDocument::ChangedRowsSince(Side side, uint64_t revision) const
{
    const Journal &journal = journals_[side == Side::X ? 0 : 1];
    if (journal.wholeAt > revision)
        return std::nullopt;
    std::vector<int> rows;
    for (const auto &[at, row] : journal.rows)
        if (at > revision)
            rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}
