#pragma once

#include <functional>
#include <memory>

// A piece of work done on one of the program's workers while the caller goes
// on with its own; wait() returns once it is done and rethrows what it threw.
// An object destroyed without wait() still waits for the work, so nothing
// the work reads goes away under it. Where no worker can be had, the
// constructor does the work itself.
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
