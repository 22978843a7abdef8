#include "textio/DescriptorWriter.h"

#include "textio/IoCodeOfErrno.h"

#include <cerrno>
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
    if (buffer_.size() + bytes.size() > BufferSize && flush() != 0)
        return error_;
    buffer_.append(bytes);
    return 0;
}

int DescriptorWriter::commit()
{
    if (error_ == 0)
        flush();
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
    const char *data = buffer_.constData();
    qsizetype left = buffer_.size();
    while (left > 0) {
        const ssize_t count = ::write(descriptor_, data, static_cast<size_t>(left));
        if (count < 0) {
            if (errno == EINTR)
                continue;
            error_ = IoCodeOfErrno(errno);
            break;
        }
        data += count;
        left -= count;
    }
    buffer_.resize(0); // keeps the room for the next 64 KiB
    return error_;
}
