#include "tests/app/ScriptedPlatform.h"
#include "tests/app/WindowTestMain.h"
#include "tests/common/PipeUnblocker.h"
#include "tests/common/WithoutPermissionOverride.h"

#include "app/window/TForm1.h"
#include "sheets/SampleSheet.h"
#include "textio/Cp932.h"
#include "textio/LineFile.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <optional>

// A file step that fails under the window's save, load and calculate
// buttons, each through the real window with the dialogs scripted. Whatever
// the failure, the error box shows the text file layer's message, and the
// window's names and sheets, the files on the disk (the one the action aimed
// at included) and the folder's entries (no temporary left) are as they were.

enum class Action { Save, Load, Report };
Q_DECLARE_METATYPE(Action)

// Lays out the case's files under root; returns the name the dialog answers,
// or an empty name when this machine cannot give the case.
using Prepare = QString (*)(const QString &root);
// What happens to the disk between the dialog and the open.
using Change = void (*)(const QString &root);
Q_DECLARE_METATYPE(Prepare)
Q_DECLARE_METATYPE(Change)

namespace {

void putFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

void setMode(const QString &path, mode_t mode)
{
    if (chmod(QFile::encodeName(path).constData(), mode) != 0)
        qFatal("cannot chmod %s", qPrintable(path));
}

const QByteArray OldData = "old\r\n1\r\n5\r\nold\r\n0\r\n";

// A file system of 64 KiB at root/full holding data.txt, then filled up to
// the last block; empty when this process may not mount.
QString fullFileSystem(const QString &root)
{
    const QString mountPoint = root + "/full";
    QDir().mkpath(mountPoint);
    if (mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=64k") != 0)
        return {};
    putFile(mountPoint + "/data.txt", OldData);
    const int fd = open(QFile::encodeName(mountPoint + "/filler").constData(),
                        O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const QByteArray block(4096, 'f');
    while (write(fd, block.constData(), static_cast<size_t>(block.size())) > 0) {
    }
    close(fd);
    return mountPoint + "/data.txt";
}

QString inMissingDirectory(const QString &root)
{
    return root + "/missing/data.txt";
}

QString inDirectory(const QString &root)
{
    QDir(root).mkdir("sub");
    return root + "/sub/data.txt";
}

void removeDirectory(const QString &root)
{
    QDir(root + "/sub").removeRecursively();
}

QString inReadOnlyDirectory(const QString &root)
{
    QDir(root).mkdir("locked");
    setMode(root + "/locked", 0555);
    return root + "/locked/data.txt";
}

QString readOnlyFile(const QString &root)
{
    putFile(root + "/data.txt", OldData);
    setMode(root + "/data.txt", 0444);
    return root + "/data.txt";
}

QString unreadableFile(const QString &root)
{
    putFile(root + "/data.txt", OldData);
    setMode(root + "/data.txt", 0);
    return root + "/data.txt";
}

QString existingFile(const QString &root)
{
    putFile(root + "/data.txt", OldData);
    return root + "/data.txt";
}

void removeFile(const QString &root)
{
    QFile::remove(root + "/data.txt");
}

QString directoryAsTarget(const QString &root)
{
    QDir(root).mkdir("data.txt");
    return root + "/data.txt";
}

QString deviceThatIsFull(const QString &)
{
    return QFile::exists("/dev/full") ? QStringLiteral("/dev/full") : QString();
}

QString pipeWithNoWriter(const QString &root)
{
    const QString path = root + "/data.txt";
    return mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
}

QString deviceOfZeros(const QString &)
{
    return QFile::exists("/dev/zero") ? QStringLiteral("/dev/zero") : QString();
}

bool isPipe(const QString &path)
{
    struct stat status;
    return stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// Every entry under root, hidden ones too, with the bytes of each file.
QMap<QString, QByteArray> treeOf(const QString &root)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QByteArray &entry = tree[QDir(root).relativeFilePath(path)];
        QFile file(path);
        if (it.fileInfo().isDir())
            entry = "<directory>";
        else if (!it.fileInfo().isFile()) // a pipe, which no one may wait on
            entry = "<not a file>";
        else
            entry = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    return tree;
}

QByteArrayList sheetOf(const SampleSheet &sheet)
{
    QByteArrayList texts{"rows " + QByteArray::number(sheet.RowCount())};
    for (int row = 1; row < sheet.RowCount(); ++row)
        texts << sheet.Value(row).toByteArray();
    return texts;
}

} // namespace

class TstFileFaults : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QTemporaryDir> stateDir;
    std::unique_ptr<ScriptedPlatform> platform;
    std::unique_ptr<TForm1> form;

    QString root() const { return dir->path(); }

    // The names and sheets, as the window holds and shows them.
    QByteArrayList windowState() const
    {
        QByteArrayList state{form->data().nameX, form->data().nameY,
                             form->EditXLabel->text().toUtf8(), form->EditYLabel->text().toUtf8()};
        return state + sheetOf(form->data().sheetX) + sheetOf(form->data().sheetY);
    }

    QPushButton *buttonFor(Action action) const
    {
        switch (action) {
        case Action::Save:
            return form->SaveButton;
        case Action::Load:
            return form->LoadButton;
        case Action::Report:
            break;
        }
        return form->CalcButton;
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // The user's folder for copies of old contents, outside the tree compared.
        stateDir = std::make_unique<QTemporaryDir>();
        QVERIFY(stateDir->isValid());
        qputenv("XDG_STATE_HOME", QFile::encodeName(stateDir->path()));
        platform = std::make_unique<ScriptedPlatform>();
        form = shownWindow(*platform);
        typeName(form->EditXLabel, QStringLiteral("身長"));
        typeSheet(form->StringGridX, form->AddXButton, {"1", "2", "3"});
        typeSheet(form->StringGridY, form->AddYButton, {"2", "4", "6"});
    }

    void cleanup()
    {
        verifyNoStrayDialogs(*platform);
        form.reset();
        platform.reset();
        umount2(QFile::encodeName(root() + "/full").constData(), MNT_DETACH);
        dir.reset();
        stateDir.reset();
    }

    void failureChangesNothing_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<Prepare>("prepare");
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("asPlainUser");
        QTest::addColumn<QString>("message");
        const QString wrongPath = QStringLiteral("ファイル名の指定が間違っています.");
        const QString denied = QStringLiteral("ファイルへのアクセスが拒否されました.");
        const QString notFound = QStringLiteral("ファイルが見つかりません.");
        const QString isDirectory = QStringLiteral("I/O エラー (21)");
        const QString notAFile = QStringLiteral(
            "通常のファイルではありません（フォルダ、デバイス、パイプは扱えません）.");
        const QString noSpace = QStringLiteral("I/O エラー (28)");
        const Change none = nullptr;

        QTest::newRow("save: missing directory")
            << Action::Save << Prepare(inMissingDirectory) << none << false << wrongPath;
        QTest::newRow("save: directory vanishes after the dialog")
            << Action::Save << Prepare(inDirectory) << Change(removeDirectory) << false
            << wrongPath;
        QTest::newRow("save: read-only directory")
            << Action::Save << Prepare(inReadOnlyDirectory) << none << true << denied;
        QTest::newRow("save: read-only file")
            << Action::Save << Prepare(readOnlyFile) << none << true << denied;
        QTest::newRow("save: target is a directory")
            << Action::Save << Prepare(directoryAsTarget) << none << false << isDirectory;
        QTest::newRow("save: full file system")
            << Action::Save << Prepare(fullFileSystem) << none << false << noSpace;
        QTest::newRow("save: /dev/full")
            << Action::Save << Prepare(deviceThatIsFull) << none << false << noSpace;

        QTest::newRow("load: missing directory")
            << Action::Load << Prepare(inMissingDirectory) << none << false << wrongPath;
        QTest::newRow("load: file vanishes after the dialog")
            << Action::Load << Prepare(existingFile) << Change(removeFile) << false << notFound;
        QTest::newRow("load: permission denied")
            << Action::Load << Prepare(unreadableFile) << none << true << denied;
        QTest::newRow("load: target is a directory")
            << Action::Load << Prepare(directoryAsTarget) << none << false << notAFile;
        QTest::newRow("load: a pipe with no writer")
            << Action::Load << Prepare(pipeWithNoWriter) << none << false << notAFile;
        QTest::newRow("load: /dev/zero")
            << Action::Load << Prepare(deviceOfZeros) << none << false << notAFile;

        QTest::newRow("report: missing directory")
            << Action::Report << Prepare(inMissingDirectory) << none << false << wrongPath;
        QTest::newRow("report: directory vanishes after the dialog")
            << Action::Report << Prepare(inDirectory) << Change(removeDirectory) << false
            << wrongPath;
        QTest::newRow("report: read-only directory")
            << Action::Report << Prepare(inReadOnlyDirectory) << none << true << denied;
        QTest::newRow("report: target is a directory")
            << Action::Report << Prepare(directoryAsTarget) << none << false << isDirectory;
        QTest::newRow("report: a pipe with no reader")
            << Action::Report << Prepare(pipeWithNoWriter) << none << false << notAFile;
        QTest::newRow("report: full file system")
            << Action::Report << Prepare(fullFileSystem) << none << false << noSpace;
    }

    void failureChangesNothing()
    {
        QFETCH(Action, action);
        QFETCH(Prepare, prepare);
        QFETCH(Change, change);
        QFETCH(bool, asPlainUser);
        QFETCH(QString, message);
        const QString target = prepare(root());
        if (target.isEmpty())
            QSKIP("this machine cannot give the case (no mount, or no /dev/full)");
        const QByteArrayList before = windowState();
        QMap<QString, QByteArray> disk = treeOf(root());
        platform->answerFileDialog(target, [&] {
            if (change) {
                change(root());
                disk = treeOf(root());
            }
        });
        {
            std::optional<WithoutPermissionOverride> plainUser;
            if (asPlainUser && !plainUser.emplace().active())
                QSKIP("this process cannot give up its permission override");
            // A pipe is refused at once: the window never waits for a writer.
            std::optional<PipeUnblocker> unblocker;
            if (isPipe(target))
                unblocker.emplace(QFile::encodeName(target));
            QElapsedTimer timer;
            timer.start();
            buttonFor(action)->click();
            if (unblocker)
                QVERIFY2(timer.elapsed() < 1000, QByteArray::number(timer.elapsed()).constData());
        }

        QCOMPARE(platform->errors, QStringList{message});
        QCOMPARE(windowState(), before);
        QCOMPARE(treeOf(root()), disk);
        QCOMPARE(form->MsgLabel->text(),
                 action == Action::Report ? QStringLiteral("計算を始めます") : QString());
    }

    // A data file with a second hard link is rewritten in place. On a disk
    // with room for the copy of its old contents but not for the new ones,
    // the save fails part-way and puts the old contents back under both
    // names, leaving no copy.
    void inPlaceSaveOnAFullDiskPutsTheOldContentsBack()
    {
        const QString target = fullFileSystem(root());
        if (target.isEmpty())
            QSKIP("this process may not mount a file system");
        const QString full = root() + "/full";
        QVERIFY(link(QFile::encodeName(target).constData(),
                     QFile::encodeName(full + "/link.txt").constData()) == 0);
        // One block free: the copy's.
        QVERIFY(truncate(QFile::encodeName(full + "/filler").constData(),
                         QFileInfo(full + "/filler").size() - 4096) == 0);
        QStringList values;
        for (int row = 1; row <= 3000; ++row)
            values << QString::number(row);
        typeSheet(form->StringGridX, form->AddXButton, values);
        const QMap<QString, QByteArray> disk = treeOf(root());

        platform->answerFileDialog(target);
        form->SaveButton->click();
        QCOMPARE(platform->errors, QStringList{QStringLiteral("I/O エラー (28)")});
        QCOMPARE(treeOf(root()), disk);
        QFile linked(full + "/link.txt");
        QVERIFY(linked.open(QIODevice::ReadOnly));
        QCOMPARE(linked.readAll(), OldData);
    }

    // A failing disk (EIO on a read, a write or a sync: the system's number 5,
    // the code of a refused access) is told as an I/O error with that number,
    // and changes nothing.
    void aFailingDiskIsAnIoError_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QByteArray>("failingCall");
        QTest::newRow("load: a read") << Action::Load << QByteArray("read");
        QTest::newRow("save: a write") << Action::Save << QByteArray("write");
        QTest::newRow("save: the sync") << Action::Save << QByteArray("sync");
        QTest::newRow("report: a write") << Action::Report << QByteArray("write");
    }

    void aFailingDiskIsAnIoError()
    {
        QFETCH(Action, action);
        QFETCH(QByteArray, failingCall);
        const QString target = existingFile(root());
        const QByteArrayList before = windowState();
        const QMap<QString, QByteArray> disk = treeOf(root());
        platform->answerFileDialog(target);
        qputenv("TTEST_EIO_ON", failingCall);
        qputenv("TTEST_EIO_PATH", QFile::encodeName(root() + "/"));
        buttonFor(action)->click();
        qunsetenv("TTEST_EIO_ON");
        qunsetenv("TTEST_EIO_PATH");
        QCOMPARE(platform->errors, QStringList{QStringLiteral("I/O エラー (5)")});
        QCOMPARE(windowState(), before);
        QCOMPARE(treeOf(root()), disk);
    }

    // A save killed while it copied its new contents into a file rewritten
    // in place (it has a second hard link) leaves the old contents whole in a
    // named copy beside it (made here as that kill leaves it: the file
    // emptied); the next 計算, 読出 and 保存 to the file each say where that
    // copy is, before they go on.
    void aKilledRewriteIsToldOfByTheNextReportLoadAndSave()
    {
        QVERIFY(QDir(root()).mkdir("folder"));
        const QString folder = QFileInfo(root() + "/folder").canonicalFilePath();
        const QString target = folder + "/data.txt";
        putFile(target, QByteArray());
        QVERIFY(link(QFile::encodeName(target).constData(),
                     QFile::encodeName(folder + "/link.txt").constData()) == 0);
        const QString copy = folder + "/.data.txt.Q7xk2P.old";
        putFile(copy, OldData);
        const QByteArray notice =
            Cp932(
                "このファイルへの書き込みが途中で止まったときの、元の内容の写しが残っています:\n") +
            QFile::encodeName(copy);

        typeSheet(form->StringGridX, form->AddXButton, {"1", "2"});
        typeSheet(form->StringGridY, form->AddYButton, {"3", "5"});
        platform->answerFileDialog(target);
        form->CalcButton->click();
        QCOMPARE(platform->messages, QByteArrayList{notice});
        QVERIFY(platform->errors.isEmpty());
        platform->answerFileDialog(target);
        form->LoadButton->click();
        QCOMPARE(platform->messages, (QByteArrayList{notice, notice}));
        platform->answerFileDialog(target);
        form->SaveButton->click();
        QCOMPARE(platform->messages, (QByteArrayList{notice, notice, notice}));
        QCOMPARE(platform->errors.size(), 1); // the report does not load
    }

    void reportNameServesAgainAfterAFailure()
    {
        const QString target = fullFileSystem(root());
        if (target.isEmpty())
            QSKIP("this process may not mount a file system");
        platform->answerFileDialog(target);
        form->CalcButton->click();
        QCOMPARE(platform->errors, QStringList{QStringLiteral("I/O エラー (28)")});

        QVERIFY(QFile::remove(root() + "/full/filler"));
        platform->answerFileDialog(target);
        form->CalcButton->click();
        QCOMPARE(platform->errors.size(), 1);
        QCOMPARE(form->MsgLabel->text(), QStringLiteral("計算を終了しました"));
        QFile report(target);
        QVERIFY(report.open(QIODevice::ReadOnly));
        QVERIFY(report.readAll().endsWith(Cp932("    自由度 = 4\r\n")));
        QCOMPARE(QDir(root() + "/full")
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"data.txt"});
    }
};

WINDOW_TEST_MAIN(TstFileFaults)
#include "tst_filefaults.moc"
