/*
 * Runs RunOrderedBlocks with lambdas that record what they see, then judges the record once the
 * call has returned. Qt Test calls each test once per row that its _data method adds, so the same
 * checks cover a single worker and several. Producer lambdas may run at the same time, so they
 * report through atomics or through the slot they were given. Consumer lambdas append to a plain
 * vector without a lock, which holds only as long as consuming stays on the calling thread.
 */
#include "threads/OrderedBlocks.h"

#include <QTest>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

// Blocks produced on workers must reach the consumer in order, and a failure
// must leave exactly the blocks before it consumed, as a sequential loop would.
class TestOrderedBlocks : public QObject
{
    Q_OBJECT

private slots:
    void consumesInOrder_data();
    void consumesInOrder();
    void stopsAtFirstFailure_data();
    void stopsAtFirstFailure();
};

void TestOrderedBlocks::consumesInOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<int>("workers");
    // The one-thread and the many-thread paths on any machine.
    for (const int workers : {1, 2, 8}) {
        const QByteArray on = " on " + QByteArray::number(workers);
        QTest::newRow("no block" + on) << 0 << 4 << workers;
        QTest::newRow("one block" + on) << 1 << 4 << workers;
        QTest::newRow("one slot" + on) << 50 << 1 << workers;
        // Here slots are reused: blocks 0, 7 and 14 all go through slot 0, so a block produced too
        // early would overwrite one not yet consumed.
        QTest::newRow("more blocks than slots" + on) << 1000 << 7 << workers;
    }
}

void TestOrderedBlocks::consumesInOrder()
{
    QFETCH(int, count);
    QFETCH(int, slotCount);
    QFETCH(int, workers);

    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> elsewhere{false};
    std::vector<size_t> held(static_cast<size_t>(slotCount), 0);
    std::vector<size_t> consumed;
    RunOrderedBlocks(
        static_cast<size_t>(count), static_cast<size_t>(slotCount),
        [&](size_t block, size_t slot) {
            // Uneven work, so that later blocks often finish first.
            volatile unsigned spin = 0;
            // Block 4 spins 8000 times and block 5 not at all, so 5 can overtake 4. The volatile
            // counter keeps the compiler from dropping the loop.
            for (size_t i = 0; i < (block % 5) * 2000; ++i)
                spin = spin + 1;
            // The value names its block and is never the initial 0: block 0 stores 1, and block 9
            // of a run with 7 slots stores 28 in slot 2.
            held[slot] = block * 3 + 1;
            if (std::this_thread::get_id() != caller)
                elsewhere = true;
        },
        [&](size_t block, size_t slot) {
            // QCOMPARE returns without a value, which a lambda returning bool cannot do, so a
            // mismatch is thrown instead.
            if (slot != block % static_cast<size_t>(slotCount) || held[slot] != block * 3 + 1)
                throw std::logic_error("a slot that does not hold its block");
            if (std::this_thread::get_id() != caller)
                throw std::logic_error("a block consumed off the calling thread");
            consumed.push_back(block);
            return true;
        },
        static_cast<size_t>(workers));
    // The size check catches missing or extra blocks, which the loop below, bounded by consumed
    // itself, would not notice.
    QCOMPARE(consumed.size(), size_t(count));
    for (size_t i = 0; i < consumed.size(); ++i)
        QCOMPARE(consumed[i], i);
    // One worker, one block or one slot: all on the calling thread; else on workers.
    QCOMPARE(elsewhere.load(), workers > 1 && count > 1 && slotCount > 1);
}

void TestOrderedBlocks::stopsAtFirstFailure_data()
{
    QTest::addColumn<QByteArray>("where");
    QTest::addColumn<int>("failingBlock");
    QTest::addColumn<QByteArray>("failure");
    QTest::addColumn<int>("workers");

    // Block 41's producer fails while later blocks are produced around it.
    for (const int workers : {1, 8}) {
        const QByteArray on = " on " + QByteArray::number(workers);
        QTest::newRow("producer fails" + on)
            << QByteArray("produce") << 41 << QByteArray("41") << workers;
        QTest::newRow("consumer fails" + on)
            << QByteArray("consume") << 41 << QByteArray("41") << workers;
        // Stopping is no error: the run ends without an exception, so the expected text is empty.
        QTest::newRow("consumer stops" + on) << QByteArray("stop") << 41 << QByteArray() << workers;
        QTest::newRow("first block fails" + on)
            << QByteArray("produce") << 0 << QByteArray("0") << workers;
    }
}

void TestOrderedBlocks::stopsAtFirstFailure()
{
    QFETCH(QByteArray, where);
    QFETCH(int, failingBlock);
    QFETCH(QByteArray, failure);
    QFETCH(int, workers);

    const auto failing = static_cast<size_t>(failingBlock);
    std::atomic<int> running{0};
    std::vector<size_t> consumed;
    QByteArray caught;
    try {
        // With 8 slots, blocks 41 and 44 can be in work together, so 44 may throw first.
        RunOrderedBlocks(
            200, 8,
            [&](size_t block, size_t) {
                ++running;
                volatile unsigned spin = 0;
                for (size_t i = 0; i < 20000; ++i)
                    spin = spin + 1;
                // Counted down before the throw below, or a failing producer would leave running
                // above 0.
                --running;
                // A later block fails too; only the first in order may be seen.
                const bool fails = block == failing || block == failing + 3;
                if (where == "produce" && fails)
                    throw std::runtime_error(std::to_string(block));
            },
            [&](size_t block, size_t) {
                // The failing block leaves before push_back, so a failure at 41 leaves blocks 0 to
                // 40, which is 41 entries.
                if (where != "produce" && block == failing) {
                    if (where == "stop")
                        return false;
                    throw std::runtime_error(std::to_string(block));
                }
                consumed.push_back(block);
                return true;
            },
            static_cast<size_t>(workers));
    } catch (const std::runtime_error &e) {
        caught = e.what();
    }
    QCOMPARE(caught, failure);
    QCOMPARE(consumed.size(), failing);
    for (size_t i = 0; i < consumed.size(); ++i)
        QCOMPARE(consumed[i], i);
    // Every worker has finished before the run returns.
    QCOMPARE(running.load(), 0);
}

QTEST_APPLESS_MAIN(TestOrderedBlocks)
#include "tst_orderedblocks.moc"
