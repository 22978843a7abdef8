// bench_killedrewrite FOLDER [KILLS]: how often a rewrite in place killed at
// a random moment leaves its target whole (its old contents or its new ones,
// all of them), for each kind of target that is rewritten in place: a file
// with a second hard link, another user's file in a sticky folder of a third
// (run as root), and a file in a folder that takes no new entry. The kill
// comes at a time drawn evenly from the length of an unkilled rewrite; the
// copy of the old contents a kill leaves is checked too. Prints, per kind,
// the kills, the targets left whole, and the copies left and whole.

#include "tests/common/WithoutPermissionOverride.h"
#include "textio/LineFile.h"
#include "textio/OldContentsCopy.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int Lines = 400'000;

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

QByteArray newContents()
{
    QByteArray bytes;
    for (int i = 0; i < Lines; ++i)
        bytes += "new line " + QByteArray::number(i) + "\r\n";
    return bytes;
}

enum class Kind { HardLink, OtherOwner, ReadOnlyFolder };

struct Target
{
    QString folder;
    QString file;
};

Target prepare(const QString &root, Kind kind, const QByteArray &old)
{
    const QString folder = root + "/t";
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString file = folder + "/data.txt";
    put(file, old);
    const QByteArray folderName = QFile::encodeName(folder);
    const QByteArray fileName = QFile::encodeName(file);
    switch (kind) {
    case Kind::HardLink:
        if (link(fileName.constData(), QFile::encodeName(root + "/link.txt").constData()) != 0)
            std::abort();
        break;
    case Kind::OtherOwner:
        if (chmod(folderName.constData(), 01777) != 0 ||
            chown(folderName.constData(), 4321, 4322) != 0 ||
            chmod(fileName.constData(), 0666) != 0 || chown(fileName.constData(), 4323, 4324) != 0)
            std::abort();
        break;
    case Kind::ReadOnlyFolder:
        chmod(fileName.constData(), 0666);
        chmod(folderName.constData(), 0555);
        break;
    }
    return {folder, file};
}

void cleanUp(const QString &root, const Target &target)
{
    chmod(QFile::encodeName(target.folder).constData(), 0755);
    QDir(target.folder).removeRecursively();
    QFile::remove(root + "/link.txt");
    QDir(root + "/state/ttest").removeRecursively();
}

// Forks the rewrite; returns its process.
pid_t startRewrite(const QString &file)
{
    const pid_t child = fork();
    if (child == 0) {
        const WithoutPermissionOverride plain;
        LineFile f;
        AssignLineFile(f, file);
        OpenForWriting(f);
        for (int i = 0; i < Lines; ++i)
            WriteLine(f, {"new line ", LineItem(i)});
        CloseLineFile(f);
        _exit(0);
    }
    return child;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_killedrewrite FOLDER [KILLS]\n");
        return 2;
    }
    const QString root = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const int kills = argc > 2 ? std::atoi(argv[2]) : 20;
    qputenv("XDG_STATE_HOME", QFile::encodeName(root + "/state"));
    const QByteArray old = QByteArray("old line\r\n").repeated(Lines);
    const QByteArray fresh = newContents();
    const char *names[] = {"hard link", "other owner, sticky folder", "read-only folder"};
    for (const Kind kind : {Kind::HardLink, Kind::OtherOwner, Kind::ReadOnlyFolder}) {
        Target target = prepare(root, kind, old);
        QElapsedTimer timer;
        timer.start();
        int status = 0;
        waitpid(startRewrite(target.file), &status, 0);
        const qint64 length = timer.nsecsElapsed();
        const bool completes =
            WIFEXITED(status) && WEXITSTATUS(status) == 0 && contents(target.file) == fresh;
        cleanUp(root, target);
        int whole = 0, copies = 0, wholeCopies = 0;
        for (int i = 0; i < kills; ++i) {
            target = prepare(root, kind, old);
            const pid_t child = startRewrite(target.file);
            std::this_thread::sleep_for(std::chrono::nanoseconds(
                QRandomGenerator::global()->bounded(static_cast<quint64>(length) + 1)));
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            const QByteArray left = contents(target.file);
            whole += left == old || left == fresh;
            for (const QByteArray &copy :
                 OldContentsCopy::LeftBehind(QFile::encodeName(target.file))) {
                ++copies;
                wholeCopies += contents(QFile::decodeName(copy)) == old;
            }
            cleanUp(root, target);
        }
        std::printf("%-28s rewrite %.0f ms%s: %d of %d kills left it whole; copies left %d, "
                    "whole %d\n",
                    names[static_cast<int>(kind)], double(length) / 1e6,
                    completes ? "" : " (did not complete)", whole, kills, copies, wholeCopies);
    }
    return 0;
}
