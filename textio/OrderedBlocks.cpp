#include "textio/OrderedBlocks.h"

#include "textio/WorkerPool.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

namespace {

constexpr size_t MaxDefaultWorkers = 16;

class Run
{
public:
    Run(size_t count, size_t slotCount, const std::function<void(size_t, size_t)> &produce)
        : count_(count), slotCount_(slotCount), produce_(produce), ready_(slotCount, false),
          failures_(slotCount)
    {
    }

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
            const size_t slot = block % slotCount_;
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
    }

    // The slot of the next block in order, once it is produced; rethrows its failure.
    size_t awaitBlock(size_t block)
    {
        const size_t slot = block % slotCount_;
        std::unique_lock lock(mutex_);
        blockReady_.wait(lock, [&] { return ready_[slot]; });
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

    void stop()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        slotFreed_.notify_all();
    }

    // A worker's whole part: the blocks it takes, then its leaving.
    void serve()
    {
        work();
        // Notified under the lock: once the caller sees the count reach 0 it
        // may destroy the run, and nothing of it may be touched after that.
        std::lock_guard lock(mutex_);
        --serving_;
        workerLeft_.notify_all();
    }
    void enlist()
    {
        std::lock_guard lock(mutex_);
        ++serving_;
    }
    void withdraw()
    {
        std::lock_guard lock(mutex_);
        --serving_;
    }
    void awaitWorkers()
    {
        std::unique_lock lock(mutex_);
        workerLeft_.wait(lock, [&] { return serving_ == 0; });
    }

private:
    const size_t count_;
    const size_t slotCount_;
    const std::function<void(size_t, size_t)> &produce_;
    std::mutex mutex_;
    std::condition_variable slotFreed_;
    std::condition_variable blockReady_;
    std::condition_variable workerLeft_;
    size_t serving_ = 0;  // workers given this run that have not left it
    size_t next_ = 0;     // the next block a worker takes
    size_t consumed_ = 0; // blocks the consumer is done with
    bool stop_ = false;
    std::vector<bool> ready_;
    std::vector<std::exception_ptr> failures_;
};

} // namespace

size_t UsableProcessors()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    return static_cast<size_t>(std::max(1, CPU_COUNT(&set)));
}

size_t DefaultBlockWorkers()
{
    return std::min(UsableProcessors(), MaxDefaultWorkers);
}

void RunOrderedBlocks(size_t count, size_t slotCount,
                      const std::function<void(size_t block, size_t slot)> &produce,
                      const std::function<bool(size_t block, size_t slot)> &consume, size_t workers)
{
    slotCount = std::max<size_t>(slotCount, 1);
    workers = std::min({workers, count, slotCount});
    Run run(count, slotCount, produce);
    // Whatever leaves this function, the workers stop and have left first.
    struct Release
    {
        Run &run;
        ~Release()
        {
            run.stop();
            run.awaitWorkers();
        }
    } release{run};
    size_t started = 0;
    if (workers > 1) {
        for (; started < workers; ++started) {
            run.enlist();
            try {
                WorkerPool::Program().Start([&run] { run.serve(); });
            } catch (...) {
                // The workers already started do the blocks.
                run.withdraw();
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
    for (size_t block = 0; block < count; ++block) {
        const size_t slot = run.awaitBlock(block);
        if (!consume(block, slot))
            return;
        run.release(block);
    }
}
