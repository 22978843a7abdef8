#pragma once

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

// A test of a named pipe that nothing must wait on: should the code under
// test wait all the same (an open or a read of a pipe with no one at the
// other end), this opens the other ends now and then once the deadline has
// passed, so that the wait ends and the test fails on what follows instead
// of hanging. Nothing happens before the deadline.
//   { const PipeUnblocker guard("/tmp/x/fifo"); load the pipe; check it took < 1 s }
class PipeUnblocker
{
public:
    explicit PipeUnblocker(QByteArray path,
                           std::chrono::milliseconds after = std::chrono::seconds(5))
        : path_(std::move(path)), thread_([this, after] { run(after); })
    {
    }
    ~PipeUnblocker()
    {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        woken_.notify_all();
        thread_.join();
    }
    PipeUnblocker(const PipeUnblocker &) = delete;
    PipeUnblocker &operator=(const PipeUnblocker &) = delete;

private:
    void run(std::chrono::milliseconds after)
    {
        std::unique_lock lock(mutex_);
        if (woken_.wait_for(lock, after, [this] { return stopped_; }))
            return;
        do {
            // A reader lets a blocked writer's open return, a writer (once a
            // reader is there) a blocked reader's; closing both ends the read.
            const int reader = ::open(path_.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            const int writer = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
            if (reader >= 0)
                ::close(reader);
        } while (
            !woken_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopped_; }));
    }

    QByteArray path_;
    std::mutex mutex_;
    std::condition_variable woken_;
    bool stopped_ = false;
    std::thread thread_;
};
