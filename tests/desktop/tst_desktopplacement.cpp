#include "DesktopProgram.h"
#include "DesktopSession.h"

#include "tests/common/FileBytes.h"
#include "tests/common/ProgramRun.h"

#include <QSize>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// 結果 and its F1 guide under a real window manager, with the frames it
// draws, on a projector's screen (1280×800) and an office's (1920×1080):
// each beside the main window, never over any of its controls, wholly on
// the screen, and the table with every column in sight.
class TstDesktopPlacement : public QObject
{
    Q_OBJECT

    static inline const QString Results = QStringLiteral("結果 — 独立な 2 標本");
    static inline const QString Guide = QStringLiteral("結果の図の読み方");

    // The frame the window manager drew around the window of that title:
    // the smallest one mapped that holds the window.
    static std::optional<QRect> frameOf(const DesktopSession &session, const AccessibleTree &tree,
                                        const QString &title)
    {
        const std::optional<AccessibleNode> window = tree.window(title);
        if (!window)
            return std::nullopt;
        std::optional<QRect> frame;
        for (const DesktopSession::ScreenWindow &mapped : session.mappedWindows())
            if (!mapped.popup && mapped.box.contains(window->box) &&
                (!frame ||
                 mapped.box.width() * mapped.box.height() < frame->width() * frame->height()))
                frame = mapped.box;
        return frame;
    }

    static QString text(const QRect &box)
    {
        return QStringLiteral("%1,%2 %3×%4")
            .arg(box.x())
            .arg(box.y())
            .arg(box.width())
            .arg(box.height());
    }

    // The window's frame on the screen, clear of the main window's frame and
    // of every one of its controls; empty when so, else what is wrong.
    static QString misplaced(const DesktopSession &session, const AccessibleTree &tree,
                             const QString &title, QSize screen)
    {
        const std::optional<QRect> frame = frameOf(session, tree, title);
        const std::optional<QRect> mainFrame = frameOf(session, tree, QStringLiteral("Form1"));
        if (!frame || !mainFrame)
            return QStringLiteral("no frame of ") + title + QStringLiteral(" or of Form1");
        if (!QRect(QPoint(0, 0), screen).contains(*frame))
            return title + QStringLiteral(" off the screen: ") + text(*frame);
        if (frame->intersects(*mainFrame))
            return title + u' ' + text(*frame) + QStringLiteral(" over the main window ") +
                   text(*mainFrame);
        for (const AccessibleNode &control : tree.inside(QStringLiteral("Form1")))
            if (frame->intersects(control.box))
                return title + QStringLiteral(" over ") + control.role + u' ' + control.name;
        return {};
    }

    // The table's column headers, each wholly inside the table's box.
    static QString hiddenColumns(const AccessibleTree &tree)
    {
        const std::optional<AccessibleNode> table = tree.find("table", "推定値の表");
        if (!table)
            return QStringLiteral("no table");
        QStringList headers;
        QString hidden;
        for (const AccessibleNode &node : tree.inside(Results))
            if (node.role == u"table column header" && table->box.contains(node.box.topLeft())) {
                headers << node.name;
                if (!table->box.contains(node.box))
                    hidden += node.name + u' ' + text(node.box) + u' ';
            }
        if (headers != QStringList{"項目", "推定値", "95% 下限", "95% 上限", "自由度", "p 値"})
            return QStringLiteral("headers ") + headers.join(u", ");
        return hidden.isEmpty() ? QString()
                                : hidden + QStringLiteral("outside ") + text(table->box);
    }

private slots:
    void resultsAndTheGuideStayOffTheMainWindow_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1280×800") << QSize(1280, 800);
        QTest::newRow("1920×1080") << QSize(1920, 1080);
    }

    void resultsAndTheGuideStayOffTheMainWindow()
    {
        QFETCH(QSize, screen);
        DesktopSession session(screen);
        QVERIFY2(session.ready(), qPrintable(session.failure()));
        QTemporaryDir folder;
        QVERIFY(WriteFileBytes(folder.filePath("sample.dat"), DataFileBytes("1 2 3", "2 4 6")));
        DesktopProgram program(session, folder.path(), {"sample.dat"});
        QVERIFY2(program.started(), program.errors().constData());
        QVERIFY(program.waitFor(
            [](const AccessibleTree &tree) { return tree.cells("X").size() == 3; }));

        program.key("ctrl+r");
        QString wrong;
        // Once the window manager has placed it.
        const bool placed = program.waitFor([&](const AccessibleTree &tree) {
            wrong = tree.cells("推定値の表").contains(u"Ｘ変数 の平均")
                        ? misplaced(session, tree, Results, screen)
                        : QStringLiteral("no figures");
            if (wrong.isEmpty())
                wrong = hiddenColumns(tree);
            return wrong.isEmpty();
        });
        QVERIFY2(placed, qPrintable(wrong));

        QVERIFY(program.activeWindowTitle() == Results || program.click("table", "推定値の表"));
        program.key("F1");
        const bool guided = program.waitFor([&](const AccessibleTree &tree) {
            wrong = tree.window(Guide) ? misplaced(session, tree, Guide, screen)
                                       : QStringLiteral("no guide");
            if (wrong.isEmpty())
                wrong = misplaced(session, tree, Results, screen);
            return wrong.isEmpty();
        });
        QVERIFY2(guided, qPrintable(wrong));
    }
};

QTEST_GUILESS_MAIN(TstDesktopPlacement)
#include "tst_desktopplacement.moc"
