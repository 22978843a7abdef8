#include "RandomPlatform.h"
#include "RandomWindowDriver.h"
#include "WindowTestMain.h"

#include "tests/common/RandomRun.h"

#include <QTemporaryDir>

#include <cstdio>

// A seeded sequence of the user's actions through the whole window, checked
// as it goes (see RandomWindowDriver). The run is the same for the same seed:
//   TTEST_RANDOM_SEED=12345       another seed; "fresh" draws one, printed
//   TTEST_RANDOM_ACTIONS=20000    another length
//   TTEST_RANDOM_TRACE=1          every action on standard error as it starts
// A failure names its seed and action, so that run can be taken again.

namespace {

// The fixed run's seed, among whose first actions is a paste through the
// menu of a typing box that goes while its menu is open.
constexpr quint32 FixedSeed = 2;
constexpr int FixedActions = 5000;

// One run on a window of its own, in a folder of its own.
QString run(quint32 seed, int count, bool trace, QStringList *log = nullptr)
{
    QTemporaryDir folder;
    RandomPlatform platform;
    RandomWindowDriver driver(platform, folder.path(), seed, trace);
    const QString failure = driver.Run(count);
    if (log)
        *log = driver.Log();
    return failure;
}

// Qt's offscreen platform says so at every menu; nothing else is dropped.
QtMessageHandler qtMessages = nullptr;
void withoutOffscreenNotices(QtMsgType type, const QMessageLogContext &context,
                             const QString &message)
{
    if (!message.startsWith(QLatin1String("This plugin does not support")))
        qtMessages(type, context, message);
}

} // namespace

class TstRandomActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qtMessages = qInstallMessageHandler(withoutOffscreenNotices); }

    void aSeededRunKeepsTheDataWhole()
    {
        const quint32 seed = RandomRunSeed(FixedSeed);
        const int count = RandomRunLength("TTEST_RANDOM_ACTIONS", FixedActions);
        std::fprintf(stderr, "random window actions: seed %u, %d actions\n", seed, count);
        const QString failure = run(seed, count, qEnvironmentVariableIsSet("TTEST_RANDOM_TRACE"));
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // Without this a failure could not be taken again from its seed.
    void theSameSeedTakesTheSameActions()
    {
        QStringList first;
        QStringList second;
        QVERIFY2(run(7, 150, false, &first).isEmpty(), "the first run failed");
        QVERIFY2(run(7, 150, false, &second).isEmpty(), "the second run failed");
        QCOMPARE(first.size(), second.size());
        for (qsizetype i = 0; i < first.size(); ++i)
            QCOMPARE(second[i], first[i]);
    }
};

WINDOW_TEST_MAIN(TstRandomActions)
#include "tst_randomactions.moc"
