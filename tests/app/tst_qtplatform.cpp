#include "WindowTestMain.h"

#include "app/platform/QtPlatform.h"

#include <QTimer>
#include <QWidget>

#include <functional>

// Qt's dialogs and boxes over the main window.

using Show = std::function<void(QtPlatform &)>;
Q_DECLARE_METATYPE(Show)

class TstQtPlatform : public QObject
{
    Q_OBJECT

private slots:
    // A dialog asked for while the window is minimized (assistive technology
    // pressing one of its buttons) brings the window back and shows over it.
    void dialogOverAMinimizedWindowIsSeen_data()
    {
        QTest::addColumn<Show>("show");
        QTest::newRow("file dialog") << Show([](QtPlatform &platform) {
            platform.ExecuteFileDialog(Platform::FileDialogKind::Save, QStringLiteral("ファイル名"),
                                       QString());
        });
        QTest::newRow("error box")
            << Show([](QtPlatform &platform) { platform.ShowError(QStringLiteral("e")); });
        QTest::newRow("message box")
            << Show([](QtPlatform &platform) { platform.ShowMessage("m"); });
    }

    void dialogOverAMinimizedWindowIsSeen()
    {
        QFETCH(Show, show);
        QtPlatform platform(QStringLiteral("ttest"));
        QWidget window;
        platform.setParentWindow(&window);
        window.show();
        window.showMinimized();
        // The platform confirms the state with an event of its own.
        QTest::qWait(50);
        QVERIFY(window.isMinimized());

        bool seen = false;
        bool windowMinimized = true;
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal == nullptr)
                return;
            seen = modal->isVisible() && modal->parentWidget() == &window;
            windowMinimized = window.isMinimized() || !window.isVisible();
            modal->close();
        });
        user.start(10);
        show(platform);
        QVERIFY(seen);
        QVERIFY(!windowMinimized);
    }
};

WINDOW_TEST_MAIN(TstQtPlatform)
#include "tst_qtplatform.moc"
