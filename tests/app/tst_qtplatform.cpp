#include "WindowTestMain.h"

#include "app/platform/QtPlatform.h"
#include "tests/common/FileBytes.h"
#include "textio/ShownText.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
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

    // A box lays its text out as it opens; a text of any length shows its
    // start and the mark (200 MB of it crashed Qt's text layout).
    void aLongTextShowsItsStart_data()
    {
        QTest::addColumn<Show>("show");
        QTest::newRow("message box") << Show([](QtPlatform &platform) {
            platform.ShowMessage(QByteArray("Error ===>  Cells[1,1] = ") +
                                 QByteArray(200'000'000, '1'));
        });
        QTest::newRow("error box") << Show([](QtPlatform &platform) {
            platform.ShowError(QStringLiteral("Error ===>  Cells[1,1] = ") +
                               QString(10'000'000, u'1'));
        });
    }

    void aLongTextShowsItsStart()
    {
        QFETCH(Show, show);
        QtPlatform platform(QStringLiteral("ttest"));
        QWidget window;
        platform.setParentWindow(&window);
        window.show();

        QString shown;
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            shown = box->text();
            box->close();
        });
        user.start(10);
        show(platform);
        const QString start = QStringLiteral("Error ===>  Cells[1,1] = ");
        QCOMPARE(shown, start + QString(ShownLength - start.size(), u'1') + QChar(ShownTextMark));
    }

    // A proposed name opens Qt's dialog in that file's folder with the file
    // selected, so accepting it at once gives back the same file.
    void aProposedNameIsSelectedInItsOwnFolder()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("a"))));
        const QString file = dir.filePath(QStringLiteral("a/data.dat"));
        QVERIFY(WriteFileBytes(file, "A\r\n0\r\nB\r\n0\r\n"));
        QtPlatform platform(QStringLiteral("ttest"));
        QWidget window;
        platform.setParentWindow(&window);
        window.show();

        QString shownFolder;
        QTimer user;
        connect(&user, &QTimer::timeout, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            shownFolder = dialog->directory().absolutePath();
            QMetaObject::invokeMethod(dialog, "accept");
        });
        user.start(10);
        const std::optional<QString> chosen = platform.ExecuteFileDialog(
            Platform::FileDialogKind::Open, QStringLiteral("ファイル名"), file);
        QCOMPARE(shownFolder, dir.filePath(QStringLiteral("a")));
        QCOMPARE(chosen, std::optional<QString>(file));
    }
};

WINDOW_TEST_MAIN(TstQtPlatform)
#include "tst_qtplatform.moc"
