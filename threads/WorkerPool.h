#pragma once

#include <cstddef>
#include <functional>
#include <memory>

// A fixed number of threads that run the tasks handed to them, in the order
// they came, each on the first thread that is free. The program has one
// (Program()): a load, a collection, a report and the results window start no
// threads of their own, so however many of them run at once the program has
// no more threads than the pool. Tasks must not throw: they hand their
// failures back themselves.
//   WorkerPool pool(2); Start(a); Start(b); Start(c) → a and b at once, c when one ends
//
// A task queued behind busy threads waits, so whoever waits for a task's end
// must be able to do the task itself if it has not begun (BackgroundWork and
// RunOrderedBlocks do): a thread of the pool that waits for another task then
// never waits for nothing.
class WorkerPool
{
public:
    // The program's pool, made at its first use: a thread for each usable
    // processor, at most 16 (past that the blocks of a load or a report come
    // faster than a disk takes them).
    static WorkerPool &Program();

    // Starts the threads; fewer where the system refuses one.
    explicit WorkerPool(size_t threads);
    // Runs what is queued, then joins the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    // The threads the pool has, 0 where the system gave none.
    size_t Threads() const;
    // Queues the task. Throws std::system_error when the pool has no thread:
    // the caller then does the work itself.
    void Start(std::function<void()> task);

private:
    struct State;
    std::unique_ptr<State> state_;
};
