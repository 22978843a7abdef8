/*
 * Hands a function to the worker pool and keeps its outcome in a State shared by owner and worker.
 * run() stores what the work threw, then sets done under the mutex and wakes the waiters. wait()
 * and the destructor both block on done, which the constructor's fallback sets as well.
 */
#include "textio/BackgroundWork.h"

#include "textio/WorkerPool.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

struct BackgroundWork::State
{
    std::function<void()> work;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::exception_ptr failure;

    void run()
    {
        std::exception_ptr caught;
        try {
            work();
        } catch (...) {
            caught = std::current_exception();
        }
        // Destroys the function and its captures before done is set, while the owner still waits;
        // later, they could outlive what they refer to.
        work = nullptr;
        {
            std::lock_guard lock(mutex);
            failure = caught;
            done = true;
        }
        finished.notify_all();
    }
};

BackgroundWork::BackgroundWork(std::function<void()> work) : state_(std::make_shared<State>())
{
    state_->work = std::move(work);
    try {
        // The worker holds the state too, so it outlives this object if it must.
        WorkerPool::Program().Start([state = state_] { state->run(); });
    } catch (...) {
        state_->run();
    }
}

BackgroundWork::~BackgroundWork()
{
    std::unique_lock lock(state_->mutex);
    state_->finished.wait(lock, [&] { return state_->done; });
}

void BackgroundWork::wait()
{
    std::exception_ptr failure;
    {
        std::unique_lock lock(state_->mutex);
        state_->finished.wait(lock, [&] { return state_->done; });
        // Taken out, so the failure is rethrown once and a second wait() returns normally.
        failure = std::exchange(state_->failure, nullptr);
    }
    if (failure)
        std::rethrow_exception(failure);
}
