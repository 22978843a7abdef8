#pragma once

#include <functional>
#include <memory>

// A piece of work done on one of the program's workers while the caller goes
// on with its own; wait() returns once it is done and rethrows what it threw.
// Work no worker has begun by then is done by wait() itself, on the caller's
// thread, so waiting never depends on a free worker. An object destroyed
// without wait() still waits for the work (or does it), so nothing the work
// reads goes away under it.
//   BackgroundWork sums([&] { total = Sum(values); }); write(); sums.wait(); use(total);
class BackgroundWork
{
public:
    explicit BackgroundWork(std::function<void()> work);
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork &) = delete;
    BackgroundWork &operator=(const BackgroundWork &) = delete;

    void wait();

private:
    struct State;
    std::shared_ptr<State> state_;
};
