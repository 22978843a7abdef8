/*
 * Runs queued tasks on a fixed set of threads that share one State, whose mutex guards the queue
 * and the stop flag. Start() appends a task and wakes one thread; each thread loops in work(),
 * taking the front task. The destructor sets stop, wakes them all and joins them.
 */
#include "threads/WorkerPool.h"

#include "threads/Processors.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr size_t MaxProgramThreads = 16;

} // namespace

struct WorkerPool::State
{
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    bool stop = false;
    // Filled by the constructor and unchanged until the destructor, so Threads() and Start() read
    // it without the mutex.
    std::vector<std::thread> threads;

    void work()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return !tasks.empty() || stop; });
            // Stop alone ends no thread: while tasks remain it goes on taking them.
            if (tasks.empty())
                return;
            std::function<void()> task = std::move(tasks.front());
            tasks.pop_front();
            // Unlocked while the task runs, so other threads can take tasks and the task itself
            // may call Start().
            lock.unlock();
            task();
            // The task's captures go before the thread waits again.
            task = nullptr;
            lock.lock();
        }
    }
};

WorkerPool &WorkerPool::Program()
{
    static WorkerPool pool(std::min(UsableProcessors(), MaxProgramThreads));
    return pool;
}

WorkerPool::WorkerPool(size_t threads) : state_(std::make_unique<State>())
{
    State &s = *state_;
    // Reserved first, so the vector never has to grow, and perhaps throw, with running threads in
    // it.
    s.threads.reserve(threads);
    try {
        while (s.threads.size() < threads)
            s.threads.emplace_back([&s] { s.work(); });
    } catch (const std::system_error &) {
        // The threads started so far do the work.
    }
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
    }
    state_->wake.notify_all();
    for (std::thread &thread : state_->threads)
        thread.join();
}

size_t WorkerPool::Threads() const
{
    return state_->threads.size();
}

void WorkerPool::Start(std::function<void()> task)
{
    State &s = *state_;
    if (s.threads.empty())
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    {
        std::lock_guard lock(s.mutex);
        s.tasks.push_back(std::move(task));
    }
    s.wake.notify_one();
}
