#include "ScriptedPlatform.h"
#include "WindowTestMain.h"

#include "app/results/ResultsWindow.h"
#include "app/window/TForm1.h"
#include "tests/common/FileBytes.h"
#include "tests/common/ProgramRun.h"

#include <QCheckBox>
#include <QTableView>

#include <cmath>

// The results window's switch to paired samples: row i of X with row i of
// Y, its table and picture, its title, and that the switch holds while the
// data change.
class TstPairedResults : public WindowTestCase
{
    Q_OBJECT

    ResultsWindow *openResults()
    {
        form->activateWindow();
        press(Qt::CTRL | Qt::Key_R);
        ResultsWindow *window = form->findChild<ResultsWindow *>();
        if (window)
            (void)QTest::qWaitFor([window] { return !window->live().IsUpdating(); }, 10000);
        return window;
    }

    static const ResultsState &shown(ResultsWindow &window)
    {
        (void)QTest::qWaitFor([&window] { return !window.live().IsUpdating(); }, 10000);
        return *window.live().state();
    }

    void loadFile(const QByteArray &bytes)
    {
        QVERIFY(WriteFileBytes(path("in.dat"), bytes));
        platform->answerFileDialog(path("in.dat"));
        form->LoadButton->click();
        QVERIFY(platform->errors.isEmpty());
    }

    // The shown texts of the table's row with that label.
    static QStringList row(const ResultsWindow &window, const QString &label)
    {
        const QAbstractItemModel *model = window.table()->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, 0).data().toString() != label)
                continue;
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data().toString();
            return cells;
        }
        return {};
    }

private slots:
    void init()
    {
        openWindow();
        QVERIFY(activated(*form));
    }

    void cleanup() { closeWindow(); }

    // R's sleep data: t.test(paired = TRUE) t −4.062, df 9, p 0.002833; the
    // pairs' picture; back to the samples apart.
    void theSwitchShowsThePairsAndBack()
    {
        loadFile(DataFileBytes("0.7 -1.6 -0.2 -1.2 -0.1 3.4 3.7 0.8 0.0 2.0",
                               "1.9 0.8 1.1 0.1 -0.1 4.4 5.5 1.6 4.6 3.4"));
        ResultsWindow *window = openResults();
        QVERIFY(window);
        QVERIFY(!window->pairedSwitch()->isChecked());
        QVERIFY(!shown(*window).paired);

        window->pairedSwitch()->click();
        const ResultsState &paired = shown(*window);
        QVERIFY(paired.paired);
        QVERIFY(paired.picture.paired);
        QCOMPARE(window->windowTitle(), QStringLiteral("結果 — 対応あり（行ごとの組）"));
        QCOMPARE(row(*window, "対応のある t"),
                 (QStringList{"対応のある t", "-4.062", "", "", "9", "0.003"}));
        QCOMPARE(row(*window, "差の平均 X − Y").mid(1, 3),
                 (QStringList{"-1.580", "-2.460", "-0.700"}));
        QCOMPARE(row(*window, "組の数").value(1), QStringLiteral("10"));
        QCOMPARE(row(*window, "除いた行（片方だけ）").value(1), QStringLiteral("0"));
        QCOMPARE(
            window->Sentence(),
            QStringLiteral("t(9) = -4.06, p = .003, d_z = -1.28, 95% 信頼区間 [-2.12, -0.41]"));
        QCOMPARE(row(*window, "符号付き順位の V（正規近似）").mid(1),
                 (QStringList{"0", "", "", "", "0.009"}));

        window->pairedSwitch()->click();
        const ResultsState &apart = shown(*window);
        QVERIFY(!apart.paired && !apart.picture.paired);
        QCOMPARE(window->windowTitle(), QStringLiteral("結果 — 独立な 2 標本"));
        QCOMPARE(row(*window, "Student の t").value(1), QStringLiteral("-1.861"));
    }

    // The rows of the longer sheet past the shorter are left out and
    // counted; the switch holds through an edit; a text that is not a
    // number stops the figures as 計算 stops, even without a partner.
    void unequalSheetsAndAnInvalidValue()
    {
        loadFile(DataFileBytes("5 7 6 9 8", "4 6 6"));
        ResultsWindow *window = openResults();
        QVERIFY(window);
        window->pairedSwitch()->click();
        QVERIFY(shown(*window).paired);
        QCOMPARE(row(*window, "組の数").value(1), QStringLiteral("3"));
        QCOMPARE(row(*window, "除いた行（片方だけ）").value(1), QStringLiteral("2"));
        // Differences 1, 1, 0: mean 2/3.
        QCOMPARE(row(*window, "差の平均 X − Y").value(1), QStringLiteral("0.667"));

        TStringGrid *grid = form->StringGridX;
        grid->setCurrentIndex(grid->IndexOf(5));
        form->AddXButton->click();
        grid->model()->setData(grid->IndexOf(6), QStringLiteral("abc"));
        const ResultsState &invalid = shown(*window);
        QVERIFY(invalid.invalid);
        QVERIFY(invalid.invalid->inX);
        QCOMPARE(invalid.invalid->row, 6);
        QVERIFY(window->pairedSwitch()->isChecked());

        grid->model()->setData(grid->IndexOf(6), QStringLiteral("8"));
        const ResultsState &again = shown(*window);
        QVERIFY(again.paired);
        QCOMPARE(again.paired->paired.leftOut, 3);
        QCOMPARE(window->windowTitle(), QStringLiteral("結果 — 対応あり（行ごとの組）"));
    }
};

WINDOW_TEST_MAIN(TstPairedResults)
#include "tst_pairedresults.moc"
