#pragma once

#include "app/grid/SheetTableModel.h"
#include "sheets/RowEdits.h"
#include "sheets/SampleData.h"

#include <QByteArray>
#include <QFlags>
#include <QObject>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The user's data as the window edits it, and nothing of the window: both
// sheets, their table models, the variables' names, each sheet's new-entry
// row (SheetTableModel) and the decimal mark the values are read with. It is
// made before the window and outlives it; the window, its history, its
// imports, its keys and the results window all work on it, and each change
// is announced with what changed, whichever way it came (typing, a paste,
// the row buttons, 読出, undo and redo all reach it through its models and
// SetName).
//   typing "5" into X row 1 → changed(SheetX), revision(X) one higher
//   SetName(Y, "身長")       → changed(NameY), namesRevision() one higher
class SampleDocument : public QObject
{
    Q_OBJECT

public:
    enum class Side { X, Y };
    enum Part : uint8_t {
        SheetX = 1,
        SheetY = 2,
        NameX = 4,
        NameY = 8,
        DecimalMark = 16,
        ValueTitle = 32,
    };
    Q_DECLARE_FLAGS(Parts, Part)

    SampleDocument();

    SampleData &data() { return data_; }
    const SampleData &data() const { return data_; }
    SheetTableModel &model(Side side) { return side == Side::X ? modelX_ : modelY_; }
    const SheetTableModel &model(Side side) const { return side == Side::X ? modelX_ : modelY_; }
    const SampleSheet &sheet(Side side) const
    {
        return side == Side::X ? data_.sheetX : data_.sheetY;
    }
    const QByteArray &name(Side side) const { return side == Side::X ? data_.nameX : data_.nameY; }
    // What the values measure (SampleData::valueTitle), CP932.
    const QByteArray &valueTitle() const { return data_.valueTitle; }
    std::optional<int> NewEntryRow(Side side) const { return model(side).NewEntryRow(); }
    char decimalMark() const { return decimalMark_; }

    // A name as it is now (CP932); announced when it differs.
    void SetName(Side side, const QByteArray &name);
    // The value title as it is now (CP932): brought by an import, edited
    // with the picture; announced when it differs.
    void SetValueTitle(const QByteArray &title);
    // The mark the values are read with, for the tints and the results;
    // announced when it differs.
    void SetDecimalMark(char decimalMark);

    // How many changes a side's values have had (its sheet, its new-entry
    // row, the decimal mark they are read with): the same number, the same
    // collection of the side.
    uint64_t revision(Side side) const { return revisions_[side == Side::X ? 0 : 1]; }
    // How many changes the names have had.
    uint64_t namesRevision() const { return namesRevision_; }
    // What the edits of a side's rows did since it was at `revision`: the
    // rows that came and went and those whose texts changed, when that is
    // all that changed (the new-entry row aside: it is told by
    // NewEntryRow) and they are few; otherwise none, and the side is to be
    // read afresh (a sheet replaced, the decimal mark, a change where a long
    // sheet's window is not, many rows).
    //   at revision 7, "5" typed into row 3, then into row 9 → rows {3, 9}
    //   at revision 7, 追加 below row 2, "5" typed into row 5 → insert 3, rows {3, 5}
    //   at revision 7, a sheet loaded                       → none
    std::optional<RowEdits> ChangesSince(Side side, uint64_t revision) const;

signals:
    void changed(SampleDocument::Parts parts);

private:
    void announce(Parts parts);
    void noteRows(size_t side, const SheetTableModel &model, const QModelIndex &top,
                  const QModelIndex &bottom, const QList<int> &roles);
    void noteWhole(size_t side);
    struct Edit;
    void note(size_t side, const Edit &edit, size_t rows);

    SampleData data_;
    SheetTableModel modelX_;
    SheetTableModel modelY_;
    char decimalMark_ = '.';
    std::array<uint64_t, 2> revisions_{0, 0};
    uint64_t namesRevision_ = 0;
    // Each side's edits of rows since its last change of any other kind
    // (the revision after that change), each with the revision it made:
    // texts of rows `row` … `last`, a row inserted or erased at `row`, or
    // the row count going from `last` to `row`.
    struct Edit
    {
        enum class Kind : uint8_t { Texts, Insert, Erase, Resize };
        uint64_t at = 0;
        Kind kind = Kind::Texts;
        int row = 0;
        int last = 0;
    };
    struct Journal
    {
        uint64_t wholeAt = 0;
        std::vector<Edit> edits;
        size_t rows = 0; // that the edits name
    };
    std::array<Journal, 2> journals_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SampleDocument::Parts)
