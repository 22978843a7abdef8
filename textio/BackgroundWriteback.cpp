#include "textio/BackgroundWriteback.h"

#include <fcntl.h>

BackgroundWriteback::~BackgroundWriteback()
{
    Finish();
}

void BackgroundWriteback::Request(int fd, off_t end)
{
    if (fd != fd_)
        Finish();
    std::unique_lock lock(mutex_);
    fd_ = fd;
    requested_ = end;
    if (running_)
        return; // the running step takes the new range too
    running_ = true;
    lock.unlock();
    // The step before has ended its loop; its end is waited for here.
    step_.reset();
    step_.emplace([this] { run(); });
}

void BackgroundWriteback::run()
{
    std::unique_lock lock(mutex_);
    while (started_ < requested_) {
        const off_t from = started_;
        const off_t to = requested_;
        started_ = to;
        lock.unlock();
        // Only a start: a failure shows at the final sync, which waits for all.
        sync_file_range(fd_, from, to - from, SYNC_FILE_RANGE_WRITE);
        lock.lock();
    }
    running_ = false;
}

void BackgroundWriteback::Finish()
{
    step_.reset();
    std::lock_guard lock(mutex_);
    fd_ = -1;
    requested_ = started_ = 0;
}
