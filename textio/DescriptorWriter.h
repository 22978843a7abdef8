#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The bytes of a file written to a descriptor that the program does not own,
// such as standard output. They go out in order through a buffer of 64 KiB
// at the descriptor's own position (a file opened for appending grows, a
// pipe gets them as they come), so a report of millions of lines is never
// held whole. Nothing can be taken back from a pipe: a run stopped by a
// failure has written what filled the buffer before it, and abandon() drops
// only the rest. The descriptor is never closed here.
//
// The first failure sticks: later writes and the commit give its code again.
class DescriptorWriter
{
public:
    // 0, or EBADF when the descriptor is not open for writing.
    int open(int descriptor);
    // 0, or the I/O code of this or an earlier failure.
    int write(QByteArrayView bytes);
    // Writes what is buffered: 0 or the I/O code of the first failure. The
    // writer is closed either way.
    int commit();
    // Drops what is still buffered.
    void abandon();

private:
    static constexpr qsizetype BufferSize = 64 * 1024;

    int flush();

    int descriptor_ = -1;
    QByteArray buffer_;
    int error_ = 0;
};
