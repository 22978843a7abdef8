/*
 * Lets a pool thread and the caller compete for one piece of work. The constructor queues a task
 * that calls runUnlessBegun(), and wait() and the destructor reach the same method through
 * finish(); whoever first sets begun under the mutex does the work. A caller that comes second
 * sleeps until done is set, while a queued task that comes second just returns.
 */
#include "threads/BackgroundWork.h"

#include "threads/WorkerPool.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

struct BackgroundWork::State
{
    std::function<void()> work;
    std::mutex mutex;
    std::condition_variable finished;
    bool begun = false;
    bool done = false;
    std::exception_ptr failure;

    // Does the work unless another thread has begun it.
    void runUnlessBegun()
    {
        {
            std::lock_guard lock(mutex);
            if (begun)
                return;
            begun = true;
        }
        std::exception_ptr caught;
        try {
            work();
        } catch (...) {
            caught = std::current_exception();
        }
        // Destroyed before done is set, so what the work captured is gone by the time a waiter
        // returns.
        work = nullptr;
        {
            std::lock_guard lock(mutex);
            failure = caught;
            done = true;
        }
        finished.notify_all();
    }

    void finish()
    {
        runUnlessBegun();
        std::unique_lock lock(mutex);
        finished.wait(lock, [&] { return done; });
    }
};

BackgroundWork::BackgroundWork(std::function<void()> work) : state_(std::make_shared<State>())
{
    state_->work = std::move(work);
    try {
        // The worker holds the state too, so it outlives this object if it must.
        WorkerPool::Program().Start([state = state_] { state->runUnlessBegun(); });
    } catch (...) {
        // No worker: the work is done here.
        state_->runUnlessBegun();
    }
}

BackgroundWork::~BackgroundWork()
{
    state_->finish();
}

void BackgroundWork::wait()
{
    state_->finish();
    std::exception_ptr failure;
    {
        std::lock_guard lock(state_->mutex);
        // Taken out, so a second wait() returns normally instead of throwing again.
        failure = std::exchange(state_->failure, nullptr);
    }
    if (failure)
        std::rethrow_exception(failure);
}
