#include "threads/BackgroundWork.h"

#include <QTest>

#include <atomic>
#include <future>
#include <stdexcept>

// Work handed to a worker runs beside the caller, and its end, failure
// included, reaches the caller at wait() or, at the latest, at destruction.
class TestBackgroundWork : public QObject
{
    Q_OBJECT

private slots:
    void runsBesideTheCaller()
    {
        // The work can only finish once the caller, going on, lets it.
        std::promise<void> callerWentOn;
        std::shared_future<void> goOn = callerWentOn.get_future().share();
        bool done = false;
        BackgroundWork work([&, goOn] {
            goOn.wait();
            done = true;
        });
        callerWentOn.set_value();
        work.wait();
        QVERIFY(done);
    }

    void waitRethrowsTheFailure()
    {
        BackgroundWork work([] { throw std::runtime_error("overflow"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, work.wait());
    }

    void destructionWaitsForTheWork()
    {
        std::atomic<bool> done{false};
        {
            BackgroundWork work([&] {
                QTest::qSleep(50);
                done = true;
            });
        }
        QVERIFY(done.load());
    }
};

QTEST_APPLESS_MAIN(TestBackgroundWork)
#include "tst_backgroundwork.moc"
