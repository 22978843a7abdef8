#pragma once

#include "app/grid/SheetTableModel.h"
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
    // The rows of a side whose texts changed since it was at `revision`,
    // ascending, when that is all that changed (no row came or went, the
    // new-entry row and the decimal mark stayed) and they are few; otherwise
    // none, and the side is to be read afresh.
    //   at revision 7, "5" typed into row 3, then into row 9 → {3, 9}
    //   at revision 7, a row inserted                       → none
    std::optional<std::vector<int>> ChangedRowsSince(Side side, uint64_t revision) const;

signals:
    void changed(SampleDocument::Parts parts);

private:
    void announce(Parts parts);
    void noteRows(size_t side, const SheetTableModel &model, const QModelIndex &top,
                  const QModelIndex &bottom, const QList<int> &roles);
    void noteWhole(size_t side);

    SampleData data_;
    SheetTableModel modelX_;
    SheetTableModel modelY_;
    char decimalMark_ = '.';
    std::array<uint64_t, 2> revisions_{0, 0};
    uint64_t namesRevision_ = 0;
    // Each side's texts changed since its last change of any other kind
    // (the revision after that change): the revision of each change and
    // its row.
    struct Journal
    {
        uint64_t wholeAt = 0;
        std::vector<std::pair<uint64_t, int>> rows;
    };
    std::array<Journal, 2> journals_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(SampleDocument::Parts)
