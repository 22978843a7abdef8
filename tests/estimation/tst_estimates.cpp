#include "estimation/Estimates.h"

#include <QTest>

#include <cmath>

class tst_estimates : public QObject
{
    Q_OBJECT

private slots:
    void example()
    {
        // X 1, 2, 3 and Y 2, 4, 6: pooled variance 5/2, se √(5/3), t −2/√(5/3).
        const Estimates e = Estimate({0, 1, 2, 3}, 3, "X", {0, 2, 4, 6}, 3, "Y");
        QCOMPARE(*e.x.mean, 2.0L);
        QCOMPARE(*e.y.variance, 4.0L);
        QCOMPARE(*e.student.df, 4.0L);
        QVERIFY(std::fabs(*e.student.t - (-2 / std::sqrt(5.0L / 3))) < 1e-17L);
    }
};

QTEST_GUILESS_MAIN(tst_estimates)
#include "tst_estimates.moc"
