#include "textio/BackgroundWriteback.h"

#include "textio/WorkerPool.h"

#include <fcntl.h>

BackgroundWriteback::~BackgroundWriteback()
{
    Finish();
}

void BackgroundWriteback::Request(int fd, off_t end)
{
    std::unique_lock lock(mutex_);
    if (fd != fd_) {
        idle_.wait(lock, [&] { return !running_; });
        fd_ = fd;
        requested_ = started_ = 0;
    }
    requested_ = end;
    if (running_)
        return; // the running step takes the new range too
    running_ = true;
    lock.unlock();
    try {
        WorkerPool::Program().Start([this] { run(); });
    } catch (...) {
        run(); // no worker: start it here
    }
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
    // Notified under the lock: Finish may return, and the object go, at once.
    idle_.notify_all();
}

void BackgroundWriteback::Finish()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return !running_; });
    fd_ = -1;
    requested_ = started_ = 0;
}
