#pragma once

#include "sheets/SampleData.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

// The user's data in the window as one value to compare: both names and, of
// each sheet, the header state and every value text (the header row's too).
// The current cells and the focus are not part of it. SavedPart keeps what a
// data file holds: the names and the texts of rows 1 … RowCount − 1.
//   X "Ｘ変数" {"1"}, Y "Ｙ変数" {""}:  Of → fixed 1 {"   X  =", "1"} …
//                                       SavedPart → {"1"} …
class WindowSnapshot
{
public:
    static WindowSnapshot Of(const SampleData &data);
    static WindowSnapshot SavedPart(const SampleData &data);

    friend bool operator==(const WindowSnapshot &, const WindowSnapshot &) = default;

    // A short fingerprint of every byte, to keep one per action.
    QByteArray Digest() const;

    // The first place where actual differs from expected, in words:
    //   "X row 3: \"12\" (2 bytes) where \"13\" (2 bytes) was expected"
    static QString Difference(const WindowSnapshot &expected, const WindowSnapshot &actual);

private:
    struct Sheet
    {
        int fixedRows = 0;
        int firstRow = 0; // the row cells[0] is
        QByteArrayList cells;
        friend bool operator==(const Sheet &, const Sheet &) = default;
    };
    static Sheet sheetOf(const SampleSheet &sheet, int firstRow, bool withFixedRows);
    static QString sheetDifference(const char *side, const Sheet &expected, const Sheet &actual);

    QByteArray nameX_;
    QByteArray nameY_;
    Sheet x_;
    Sheet y_;
};
