#include "threads/OrderedBlocks.h"

#include "threads/WorkerPool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// How long the consumer waits for a worker to join before it produces the
// block due itself: long enough for an idle thread of the pool to wake.
constexpr std::chrono::milliseconds WorkerWait(1);

// Shared with the pool's tasks, which may begin after the run has ended:
// those find it stopped and touch nothing of the caller's.
class Run
{
public:
    Run(size_t count, size_t slotCount, const std::function<void(size_t, size_t)> &produce)
        : count_(count), slotCount_(slotCount), produce_(produce), ready_(slotCount, false),
          failures_(slotCount)
    {
    }

    // A worker's whole part: nothing once the run has stopped, else the
    // blocks it takes, then its leaving.
    void serve()
    {
        {
            std::lock_guard lock(mutex_);
            if (stop_)
                return;
            ++serving_;
        }
        work();
        // Notified under the lock: once the caller sees the count reach 0 it
        // returns, and the caller's produce may go.
        std::lock_guard lock(mutex_);
        --serving_;
        workerLeft_.notify_all();
    }

    // The slot of the next block in order, once it is produced; rethrows its
    // failure. A block that no worker has taken a moment after it is due,
    // while no worker has joined the run (the pool's threads all busy
    // elsewhere), is produced here; once a worker has joined, the blocks are
    // left to the workers, which take each as soon as its slot is free.
    size_t awaitBlock(size_t block)
    {
        const size_t slot = block % slotCount_;
        std::unique_lock lock(mutex_);
        while (!ready_[slot]) {
            if (next_ != block || serving_ > 0) {
                blockReady_.wait(lock, [&] { return ready_[slot]; });
                break;
            }
            if (blockReady_.wait_for(lock, WorkerWait, [&] { return ready_[slot]; }))
                break;
            if (next_ == block && serving_ == 0) {
                ++next_;
                lock.unlock();
                produceInto(block, slot);
                lock.lock();
            }
        }
        if (failures_[slot])
            std::rethrow_exception(failures_[slot]);
        return slot;
    }

    void release(size_t block)
    {
        {
            std::lock_guard lock(mutex_);
            ready_[block % slotCount_] = false;
            consumed_ = block + 1;
        }
        // One slot came free, for one worker: waking them all costs the
        // consumer, whose pace is the whole run's, a wake-up of every thread.
        slotFreed_.notify_one();
    }

    // Stops the run and waits for the workers in it to leave.
    void end()
    {
        std::unique_lock lock(mutex_);
        stop_ = true;
        slotFreed_.notify_all();
        workerLeft_.wait(lock, [&] { return serving_ == 0; });
    }

private:
    // Workers take the next block whose slot the consumer has given back.
    void work()
    {
        for (;;) {
            size_t block;
            {
                std::unique_lock lock(mutex_);
                slotFreed_.wait(lock, [&] {
                    return stop_ || next_ >= count_ || next_ < consumed_ + slotCount_;
                });
                if (stop_ || next_ >= count_)
                    return;
                block = next_++;
            }
            produceInto(block, block % slotCount_);
        }
    }

    void produceInto(size_t block, size_t slot)
    {
        std::exception_ptr failure;
        try {
            produce_(block, slot);
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::lock_guard lock(mutex_);
            failures_[slot] = failure;
            ready_[slot] = true;
        }
        // Only the consumer waits for blocks.
        blockReady_.notify_one();
    }

    const size_t count_;
    const size_t slotCount_;
    const std::function<void(size_t, size_t)> &produce_;
    std::mutex mutex_;
    std::condition_variable slotFreed_;
    std::condition_variable blockReady_;
    std::condition_variable workerLeft_;
    size_t serving_ = 0;  // workers in the run
    size_t next_ = 0;     // the next block to take
    size_t consumed_ = 0; // blocks the consumer is done with
    bool stop_ = false;
    std::vector<bool> ready_;
    std::vector<std::exception_ptr> failures_;
};

} // namespace

size_t DefaultBlockWorkers()
{
    return WorkerPool::Program().Threads();
}

void RunOrderedBlocks(size_t count, size_t slotCount,
                      const std::function<void(size_t block, size_t slot)> &produce,
                      const std::function<bool(size_t block, size_t slot)> &consume, size_t workers)
{
    slotCount = std::max<size_t>(slotCount, 1);
    workers = std::min({workers, count, slotCount});
    size_t started = 0;
    std::shared_ptr<Run> run;
    if (workers > 1) {
        run = std::make_shared<Run>(count, slotCount, produce);
        for (; started < workers; ++started) {
            try {
                WorkerPool::Program().Start([run] { run->serve(); });
            } catch (...) {
                // The workers already started do the blocks.
                break;
            }
        }
    }
    if (started == 0) {
        for (size_t block = 0; block < count; ++block) {
            produce(block, block % slotCount);
            if (!consume(block, block % slotCount))
                return;
        }
        return;
    }
    // Whatever leaves this function, the workers stop and have left first.
    struct Release
    {
        Run &run;
        ~Release() { run.end(); }
    } release{*run};
    for (size_t block = 0; block < count; ++block) {
        const size_t slot = run->awaitBlock(block);
        if (!consume(block, slot))
            return;
        run->release(block);
    }
}
