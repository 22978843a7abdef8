#include "threads/BackgroundWork.h"
#include "threads/OrderedBlocks.h"
#include "threads/WorkerPool.h"

#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

// The pool never has more threads than it was made with, and work that waits
// for other work still ends while every thread of the pool is taken.
class TestWorkerPool : public QObject
{
    Q_OBJECT

private slots:
    void runsEveryTaskOnItsThreadsOnly()
    {
        std::mutex mutex;
        std::set<std::thread::id> seen;
        std::atomic<int> running{0};
        std::atomic<int> most{0};
        std::atomic<int> done{0};
        {
            WorkerPool pool(3);
            QCOMPARE(pool.Threads(), size_t(3));
            for (int i = 0; i < 12; ++i)
                pool.Start([&] {
                    const int now = ++running;
                    int before = most.load();
                    while (now > before && !most.compare_exchange_weak(before, now)) {
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    {
                        std::lock_guard lock(mutex);
                        seen.insert(std::this_thread::get_id());
                    }
                    --running;
                    ++done;
                });
        } // the pool runs what is queued before it goes
        QCOMPARE(done.load(), 12);
        QVERIFY(seen.size() <= 3);
        QVERIFY(most.load() <= 3);
    }

    // Every thread of the program's pool holds a task that waits for a
    // background piece and for ordered blocks of its own: those are done by
    // the waiting tasks themselves, as no thread is free for them.
    void waitingTasksOnEveryThreadFinish()
    {
        WorkerPool &pool = WorkerPool::Program();
        const size_t threads = pool.Threads();
        QVERIFY(threads >= 1);
        std::mutex mutex;
        std::condition_variable allIn;
        size_t in = 0;
        std::atomic<size_t> finished{0};
        std::promise<void> allFinished;
        for (size_t i = 0; i < threads; ++i)
            pool.Start([&] {
                {
                    std::unique_lock lock(mutex);
                    ++in;
                    allIn.notify_all();
                    allIn.wait(lock, [&] { return in == threads; });
                }
                long sum = 0;
                BackgroundWork piece([&] { sum += 1; });
                piece.wait();
                std::vector<long> parts(4, 0);
                RunOrderedBlocks(
                    100, 4, [&](size_t block, size_t slot) { parts[slot] = long(block); },
                    [&](size_t, size_t slot) {
                        sum += parts[slot];
                        return true;
                    },
                    4);
                if (sum == 1 + 4950 && ++finished == threads)
                    allFinished.set_value();
            });
        QCOMPARE(allFinished.get_future().wait_for(std::chrono::seconds(60)),
                 std::future_status::ready);
    }
};

QTEST_APPLESS_MAIN(TestWorkerPool)
#include "tst_workerpool.moc"
