#include "textio/OrderedBlocks.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Past this the blocks come faster than a disk takes them.
constexpr size_t MaxWorkers = 16;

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

private:
    const size_t count_;
    const size_t slotCount_;
    const std::function<void(size_t, size_t)> &produce_;
    std::mutex mutex_;
    std::condition_variable slotFreed_;
    std::condition_variable blockReady_;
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

void RunOrderedBlocks(size_t count, size_t slotCount,
                      const std::function<void(size_t block, size_t slot)> &produce,
                      const std::function<bool(size_t block, size_t slot)> &consume)
{
    slotCount = std::max<size_t>(slotCount, 1);
    const size_t workers = std::min({UsableProcessors(), MaxWorkers, count, slotCount});
    if (workers <= 1) {
        for (size_t block = 0; block < count; ++block) {
            produce(block, block % slotCount);
            if (!consume(block, block % slotCount))
                return;
        }
        return;
    }

    Run run(count, slotCount, produce);
    std::vector<std::jthread> threads;
    threads.reserve(workers);
    // Whatever leaves this function, the workers stop and are joined first.
    struct Joiner
    {
        Run &run;
        std::vector<std::jthread> &threads;
        ~Joiner()
        {
            run.stop();
            threads.clear();
        }
    } joiner{run, threads};
    for (size_t i = 0; i < workers; ++i)
        threads.emplace_back([&run] { run.work(); });
    for (size_t block = 0; block < count; ++block) {
        const size_t slot = run.awaitBlock(block);
        if (!consume(block, slot))
            return;
        run.release(block);
    }
}
