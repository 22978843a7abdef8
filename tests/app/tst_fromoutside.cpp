/*
 * Checks how the window takes in data files that the user did not choose in its file dialog: one
 * passed to OpenAtStartUp, and ones dropped as URLs. The tests write a file or build URLs, trigger
 * the loading and wait with QTRY_COMPARE until a label or a recorded message changes. They then
 * compare the form either with the loaded data or with its start-up state, so a failed load must
 * leave the form untouched. The scripted platform records error boxes, messages and file dialogs
 * in lists the tests can inspect.
 */
#include "ScriptedPlatform.h"
#include "WindowTestMain.h"

#include "app/window/OpenAtStartUp.h"
#include "app/window/TForm1.h"
#include "sheets/SampleSheet.h"
#include "tests/common/FileBytes.h"
#include "textio/Cp932.h"

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

// Data files that reach the window from outside it: the file named on the
// command line (ttest FILE) and files dropped on the window.
class TstFromOutside : public WindowTestCase
{
    Q_OBJECT

    QString path(const char *name) const { return dir->filePath(QString::fromUtf8(name)); }

    // "Ａ" with 12.5 and 13, "Ｂ" with 7: as 保存 would write it.
    QString dataFile()
    {
        const QString name = path("data.dat");
        const bool written =
            WriteFileBytes(name, Cp932("Ａ\r\n2\r\n12.5\r\n13\r\nＢ\r\n1\r\n7\r\n"));
        // An empty name tells the caller that the file could not be written; the load then cannot
        // show the expected labels and the test fails there.
        return written ? name : QString();
    }

    // A failed QCOMPARE leaves only this helper, not the test that called it. The test is marked
    // as failed but runs on, so nothing after the call may rely on the values checked here.
    void verifyLoaded()
    {
        QCOMPARE(form->EditXLabel->text(), QStringLiteral("Ａ"));
        QCOMPARE(form->EditYLabel->text(), QStringLiteral("Ｂ"));
        QCOMPARE(shownValues(form->data().sheetX), (QStringList{"12.5", "13"}));
        QCOMPARE(shownValues(form->data().sheetY), QStringList{"7"});
        // Column 0 holds the row headings. Two X values were read, so the row of the second one
        // must carry its heading too.
        QCOMPARE(form->data().sheetX.Cells(0, 2), Cp932("2番目"));
    }

    // Each sheet starts with one empty value. The failure tests call this after the message has
    // appeared, to show that no part of a bad file got into the form.
    void verifyStartUpState()
    {
        QCOMPARE(form->EditXLabel->text(), QStringLiteral("Ｘ変数"));
        QCOMPARE(form->EditYLabel->text(), QStringLiteral("Ｙ変数"));
        QCOMPARE(shownValues(form->data().sheetX), QStringList{""});
        QCOMPARE(shownValues(form->data().sheetY), QStringList{""});
    }

    // Drags the URLs onto the window and drops them, as a file manager does.
    bool drop(const QList<QUrl> &urls)
    {
        // The events only point to this object, and it is gone when the function returns. That is
        // enough because sendEvent delivers at once, but the window has to take the URLs out
        // during the event.
        QMimeData mime;
        mime.setUrls(urls);
        const QPoint at(300, 20);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &enter);
        // Qt creates the event as not accepted, so acceptance is the window's own answer. A window
        // that declines the drag gets no drop, as on a real desktop.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &dropped);
        return dropped.isAccepted();
    }

private slots:
    void init() { openWindow(); }

    void cleanup() { closeWindow(); }

    void theStartUpFileIsLoaded()
    {
        // The load may finish after this call returns. QTRY_COMPARE runs the event loop and
        // repeats the comparison until it holds or time runs out.
        OpenAtStartUp(*form, dataFile());
        QTRY_COMPARE(form->EditXLabel->text(), QStringLiteral("Ａ"));
        verifyLoaded();
        QVERIFY(platform->errors.isEmpty());
        QVERIFY(platform->fileDialogs.isEmpty());
        QCOMPARE(form->MsgLabel->text(), QString());
    }

    void aMissingStartUpFileShowsTheErrorBox()
    {
        OpenAtStartUp(*form, path("missing.dat"));
        QTRY_COMPARE(platform->errors, QStringList{QStringLiteral("ファイルが見つかりません.")});
        verifyStartUpState();
    }

    void aStartUpFileWithABadCountChangesNothing()
    {
        // All or nothing, as 読出: the X name before the bad count is not kept.
        QVERIFY(WriteFileBytes(path("bad.dat"), "A\r\n2x\r\n1\r\n"));
        OpenAtStartUp(*form, path("bad.dat"));
        QTRY_COMPARE(platform->errors, QStringList{QStringLiteral("入力値が数値ではありません.")});
        verifyStartUpState();
    }

    void aDroppedFileIsLoaded()
    {
        QVERIFY(drop({QUrl::fromLocalFile(dataFile())}));
        QTRY_COMPARE(form->EditXLabel->text(), QStringLiteral("Ａ"));
        verifyLoaded();
        QVERIFY(platform->errors.isEmpty());
        QVERIFY(platform->messages.isEmpty());
    }

    void aDroppedFileThatCannotBeReadShowsTheErrorBox()
    {
        // The drop itself is accepted although the file is missing; the failure shows up
        // afterwards in the error box.
        QVERIFY(drop({QUrl::fromLocalFile(path("missing.dat"))}));
        QTRY_COMPARE(platform->errors, QStringList{QStringLiteral("ファイルが見つかりません.")});
        verifyStartUpState();
    }

    void refusedDrops_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("message");
        const QString one = QStringLiteral("ファイルは一度に一つずつ読み出してください");
        // These files need not exist: the drop is turned down for their number, before either is
        // read.
        QTest::newRow("two files") << QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/a.dat")),
                                                  QUrl::fromLocalFile(QStringLiteral("/tmp/b.dat"))}
                                   << one;
        QTest::newRow("a web address")
            << QList<QUrl>{QUrl(QStringLiteral("https://example.org/data.dat"))}
            << QStringLiteral("読み出せるのはこのコンピュータ上のファイルだけです");
    }

    void refusedDrops()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, message);
        QVERIFY(drop(urls));
        // The wait has to come first: if no message arrives it ends the test, so messages[0] below
        // is not read from an empty list. The recorded text is CP932 and is converted before the
        // comparison.
        QTRY_COMPARE(platform->messages.size(), 1);
        QCOMPARE(FromCp932(platform->messages[0]), message);
        QVERIFY(platform->errors.isEmpty());
        verifyStartUpState();
    }

    // Dragged text carries no URLs, even if it looks like a value for a cell, so the window must
    // leave the event unaccepted.
    void aDragWithoutFilesIsNotTaken()
    {
        QMimeData mime;
        mime.setText(QStringLiteral("12.5"));
        QDragEnterEvent enter(QPoint(300, 20), Qt::CopyAction, &mime, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(form.get(), &enter);
        QVERIFY(!enter.isAccepted());
    }
};

WINDOW_TEST_MAIN(TstFromOutside)
#include "tst_fromoutside.moc"
