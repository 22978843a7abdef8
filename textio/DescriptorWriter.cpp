/*
 * Collects bytes in a buffer and writes them to a borrowed descriptor when the next piece would
 * not fit, or at commit(). open() must succeed first; error_ keeps the first failure until
 * abandon() resets the writer.
 */
#include "textio/DescriptorWriter.h"

#include "textio/IoCodeOfErrno.h"
#include "textio/WriteAll.h"

#include <fcntl.h>
#include <unistd.h>

int DescriptorWriter::open(int descriptor)
{
    abandon();
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
        return EBADF;
    descriptor_ = descriptor;
    buffer_.reserve(BufferSize);
    return 0;
}

int DescriptorWriter::write(QByteArrayView bytes)
{
    if (error_ != 0)
        return error_;
    // With 60 KiB held, 10 KiB more flushes first. A single piece above 64 KiB is still buffered
    // whole.
    if (buffer_.size() + bytes.size() > BufferSize && flush() != 0)
        return error_;
    buffer_.append(bytes);
    return 0;
}

int DescriptorWriter::commit()
{
    if (error_ == 0)
        flush();
    // Saved first, because abandon() sets error_ back to 0.
    const int code = error_;
    abandon();
    return code;
}

void DescriptorWriter::abandon()
{
    descriptor_ = -1;
    QByteArray().swap(buffer_);
    error_ = 0;
}

int DescriptorWriter::flush()
{
    if (const int error =
            WriteAll(descriptor_, buffer_.constData(), static_cast<size_t>(buffer_.size()));
        error != 0)
        error_ = IoCodeOfErrno(error);
    buffer_.resize(0); // keeps the room for the next 64 KiB
    return error_;
}
