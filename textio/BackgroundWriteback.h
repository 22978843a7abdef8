#pragma once

#include "threads/BackgroundWork.h"

#include <sys/types.h>

#include <mutex>
#include <optional>

// Starts the disk's writeback of what a writer has written so far, on one of
// the program's workers (BackgroundWork), so that the writer goes on handing the
// system its next bytes meanwhile: starting writeback does the file system's
// block allocation and builds the disk requests, and done on the writer's
// thread it took a third of the time of writing a large report. The sync at
// the end then waits only for the last part and the disk.
//   Request(fd, 4 MiB); Request(fd, 8 MiB) → writeback started on bytes 0 … 8 MiB,
//   in one or two steps; Finish() → no step is running
//
// Finish() must come before the descriptor is closed (or synced, so that the
// sync sees all the writeback started); the destructor finishes too. Request
// and Finish are the writer's, called from one thread.
class BackgroundWriteback
{
public:
    BackgroundWriteback() = default;
    ~BackgroundWriteback();
    BackgroundWriteback(const BackgroundWriteback &) = delete;
    BackgroundWriteback &operator=(const BackgroundWriteback &) = delete;

    // Writeback of fd's bytes up to end, beyond those already asked for.
    void Request(int fd, off_t end);
    // Waits until no writeback is being started, and forgets the file.
    void Finish();

private:
    void run();

    std::optional<BackgroundWork> step_;
    std::mutex mutex_;
    int fd_ = -1;
    off_t requested_ = 0; // writeback asked for bytes 0 … requested_
    off_t started_ = 0;   // of those, started
    bool running_ = false;
};
