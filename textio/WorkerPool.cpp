/*
 * Keeps a task queue and its workers under one mutex. Start queues a task, then wakes an idle
 * worker or adds a thread; work() takes tasks from the front until the destructor sets stop.
 */
#include "textio/WorkerPool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

struct WorkerPool::State
{
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    // A woken worker still counts until it has the mutex again, but so does its task in the queue:
    // with one idle and one queued, a second Start sees 2 tasks and adds a thread.
    size_t idle = 0; // workers waiting for a task
    bool stop = false;
    std::vector<std::thread> workers;

    void work()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            while (tasks.empty() && !stop) {
                ++idle;
                wake.wait(lock);
                --idle;
            }
            // Reached with no tasks only after stop, so queued tasks still run before the workers
            // end.
            if (tasks.empty())
                return;
            std::function<void()> task = std::move(tasks.front());
            tasks.pop_front();
            lock.unlock();
            task();
            // The task's captures go before the worker waits again.
            task = nullptr;
            lock.lock();
        }
    }
};

WorkerPool &WorkerPool::Program()
{
    static WorkerPool pool;
    return pool;
}

WorkerPool::WorkerPool() : state_(std::make_unique<State>()) {}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
    }
    state_->wake.notify_all();
    // The mutex is free by now; workers need it to see stop.
    for (std::thread &worker : state_->workers)
        worker.join();
}

void WorkerPool::Start(std::function<void()> task)
{
    State &s = *state_;
    std::lock_guard lock(s.mutex);
    s.tasks.push_back(std::move(task));
    // Each queued task has an idle worker of its own, or gets a new one.
    if (s.idle >= s.tasks.size()) {
        s.wake.notify_one();
        return;
    }
    try {
        s.workers.emplace_back([&s] { s.work(); });
    } catch (...) {
        // The lock has been held since the push, so the last task is still this one.
        s.tasks.pop_back();
        throw;
    }
}
