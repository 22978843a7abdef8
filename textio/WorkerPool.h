#pragma once

#include <functional>
#include <memory>

// The threads on which the calculator's parallel steps run, kept for the
// program's life: a load, a collection and a report start no threads of
// their own, each hands its pieces to these. A task given to Start runs on
// an idle worker at once, or on a worker started for it when none is idle,
// so a task never waits for another to finish; a worker then stays for the
// next task. Tasks must not throw: they hand their failures back themselves.
//   Start(a); Start(b) → a and b run at the same time, on two workers
//
// Start throws std::system_error when the system refuses a new thread; the
// caller then has fewer workers, or does the work itself.
class WorkerPool
{
public:
    // The program's pool, made at its first use.
    static WorkerPool &Program();

    void Start(std::function<void()> task);

    // Stops the workers once they are idle and joins them.
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

private:
    WorkerPool();
    struct State;
    std::unique_ptr<State> state_;
};
