#pragma once

#include <QByteArray>
#include <QUndoCommand>

#include <vector>

class SampleSheet;

// A step of the window's history that says how much memory it holds, so
// that the history can stay within its bound. The count is of the step as
// it stands done, right after its push: what it keeps to undo it with.
class HistoryStep : public QUndoCommand
{
public:
    explicit HistoryStep(const QString &text) : QUndoCommand(text) {}

    // Bytes of the texts and sheets the step keeps.
    virtual size_t HeldBytes() const = 0;

    // A text kept in a QByteArray: its bytes, the array itself, its block's
    // header and the allocator's share.
    //   "" → 56;  "12.5" → 60
    static size_t TextBytes(const QByteArray &text);
    static size_t TextBytes(const std::vector<QByteArray> &texts);
    // A sheet: 16 bytes per value cell, the bytes of its texts longer than
    // 15, and the sheet itself.
    //   10^6 values of "51.2345" → 16 000 000 + sizeof(SampleSheet)
    static size_t SheetBytes(const SampleSheet &sheet);
};
