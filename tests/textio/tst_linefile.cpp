/*
 * Exercises LineFile on real files, links, pipes, devices, descriptors and a recording printer. A
 * test binds a LineFile with one of the Assign functions, opens it, moves lines and closes it. For
 * a regular file the new contents take effect with the close, so a save that is stopped or killed
 * earlier must leave the old bytes and no stray files. Locks, lowered limits, dropped permissions
 * and killed child processes bring about the failures. Each test row works in a temporary
 * directory of its own.
 */
#include "tests/common/KilledWriter.h"
#include "tests/common/PipeUnblocker.h"
#include "tests/common/WithoutPermissionOverride.h"
#include "textio/Cp932.h"
#include "textio/LineFile.h"
#include "textio/OldContentsCopy.h"
#include "textio/SystemErrors.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using Steps = void (*)(LineFile &);
// Lambdas without captures convert to this function pointer, so a data row can carry the calls to
// be made on the file.
Q_DECLARE_METATYPE(Steps)

enum class Open { Reading, Writing, WritingRegularOnly };
Q_DECLARE_METATYPE(Open)

namespace {

// The failure a step raises, or nothing.
template <typename Step> std::optional<EInOutError> failureOf(Step step)
{
    // Just EInOutError is turned into a result; another exception passes through and fails the
    // test. The error is returned as a copy, so its code and message can be checked after the file
    // and the guards around the call are gone.
    try {
        step();
    } catch (const EInOutError &error) {
        return error;
    }
    return std::nullopt;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened yields a text of its own, so it cannot be mistaken for an empty
    // file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// A failed check in here returns from this helper alone; the calling test goes on, already marked
// as failed.
void putFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

struct stat statusOf(const QString &path)
{
    // Zeroed first, so that a failed lstat does not hand back uninitialised fields.
    struct stat status
    {
    };
    lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

bool giveTo(const QString &path, uid_t user, gid_t group)
{
    // Acts on a link itself, not on what it points to. Giving a file to another user takes root's
    // rights, so the callers check for root first.
    return lchown(QFile::encodeName(path).constData(), user, group) == 0;
}

// In a child that sets it, the first pwrite to this file (a rewrite in
// place copying its new contents in) tells the parent through the pipe and
// waits there to be killed.
const char *pauseAtCopyInto = nullptr;
// The write end of the pipe, set in the child alone. In the parent pauseAtCopyInto stays null, so
// the value is not used there.
int copyInReached = -1;

} // namespace

// Being defined in the program itself, this function is found before the C library's pwrite and
// receives the calls meant for that one. While pauseAtCopyInto is null it passes them straight on.
extern "C" ssize_t pwrite(int fd, const void *data, size_t count, off_t at)
{
    // RTLD_NEXT finds the next pwrite in the search order, the library's own; a plain call from
    // here would come back to this function. The lookup is done once.
    static const auto real =
        reinterpret_cast<ssize_t (*)(int, const void *, size_t, off_t)>(dlsym(RTLD_NEXT, "pwrite"));
    if (pauseAtCopyInto != nullptr) {
        char path[4096];
        // The link under /proc/self/fd gives the path behind the descriptor. readlink adds no
        // terminating zero, hence the string built from the returned length below.
        const ssize_t length =
            readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
        if (length > 0 && std::string(path, size_t(length)) == pauseAtCopyInto) {
            const char reached = 'c';
            // The byte is sent before the pause, so the parent learns of the stop while the target
            // is still in the state to be examined.
            if (write(copyInReached, &reached, 1) == 1)
                pause();
            // Reached if the byte could not be sent or pause returned. The child then ends by an
            // ordinary exit, which Kill reports as false because no signal ended it.
            _exit(1);
        }
    }
    return real(fd, data, count, at);
}

namespace {

// A child that rewrites target through LineFile as a plain user and stops
// as the new contents begin to be copied in; the parent learns that it got
// there (Reached) and kills it.
class CopyInStopper
{
public:
    // Forks the child and then blocks until it has reported or ended. The child does not leave
    // this constructor: it is killed while paused, or exits at the end of its branch.
    explicit CopyInStopper(const QString &target)
    {
        // Made canonical because the path read from /proc has its links resolved; the two are
        // compared as plain strings.
        const QByteArray file = QFile::encodeName(QFileInfo(target).canonicalFilePath());
        int reached[2];
        if (pipe(reached) != 0)
            return;
        child_ = fork();
        if (child_ == 0) {
            close(reached[0]);
            // Taken in the child, so the parent keeps its own rights. With root's override a
            // folder of mode 0555 would still take new entries, and the locked case would not
            // arise.
            const WithoutPermissionOverride plain;
            LineFile f;
            AssignLineFile(f, target);
            OpenForWriting(f);
            for (int i = 0; i < 100000; ++i)
                WriteLine(f, {"new line ", LineItem(i)});
            // Set after the lines are written, so that just the writes made by CloseLineFile can
            // stop the child. The descriptor comes first because the path is what arms the pause.
            copyInReached = reached[1];
            pauseAtCopyInto = file.constData();
            CloseLineFile(f);
            // Reached when the close finished without being stopped. The exit closes the pipe, and
            // the parent finds Reached false.
            _exit(1);
        }
        // The parent must give up its copy of the write end: otherwise the read below would wait
        // for ever if the child ended without sending its byte.
        close(reached[1]);
        char byte = 0;
        // Returns 1 when the child has reported and 0 when the pipe was closed without a byte.
        // After a failed fork child_ is −1, and the read is not tried.
        reached_ = child_ > 0 && read(reached[0], &byte, 1) == 1;
        close(reached[0]);
    }
    // Ends a child still paused when a check has returned from the test early.
    ~CopyInStopper() { Kill(); }
    CopyInStopper(const CopyInStopper &) = delete;
    CopyInStopper &operator=(const CopyInStopper &) = delete;

    bool Reached() const { return reached_; }
    bool Kill()
    {
        // Must come before the kill: process number −1 addresses every process this one may
        // signal, and 0 its whole process group. It also makes a second call harmless.
        if (child_ <= 0)
            return false;
        kill(child_, SIGKILL);
        int status = 0;
        // Waiting also removes the dead child from the process table. The result is true if a
        // signal ended it, not if it exited by itself.
        const bool killed = waitpid(child_, &status, 0) == child_ && WIFSIGNALED(status);
        child_ = -1;
        return killed;
    }

private:
    pid_t child_ = -1;
    bool reached_ = false;
};

// A user and group that are not this process's.
constexpr uid_t OtherUser = 4321;
constexpr gid_t OtherGroup = 4322;

mode_t modeOf(const QString &path)
{
    struct stat status;
    // A path that cannot be read gives 0, which has neither permissions nor a file type, so tests
    // such as S_ISLNK fail on it.
    return lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
}

// The umask belongs to the whole process, so it is put back when the object goes. umask returns
// the mask it replaces, which is how the old one is saved.
class WithUmask
{
public:
    explicit WithUmask(mode_t mask) : saved_(umask(mask)) {}
    ~WithUmask() { umask(saved_); }
    WithUmask(const WithUmask &) = delete;
    WithUmask &operator=(const WithUmask &) = delete;

private:
    mode_t saved_;
};

// Lowers the open-file limit to the lowest free descriptor, so that the
// next open finds none left.
class WithNoFreeDescriptor
{
public:
    // open returns the lowest free number, and the limit is one above the highest number allowed.
    // With 0 to 4 in use, the probe gets 5, and a limit of 5 leaves 0 to 4 permitted and nothing
    // free. Just the soft limit is lowered, so the destructor can raise it again without special
    // rights.
    WithNoFreeDescriptor()
    {
        getrlimit(RLIMIT_NOFILE, &saved_);
        const int lowestFree = ::open("/dev/null", O_RDONLY);
        close(lowestFree);
        rlimit lowered = saved_;
        lowered.rlim_cur = static_cast<rlim_t>(lowestFree);
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~WithNoFreeDescriptor() { setrlimit(RLIMIT_NOFILE, &saved_); }
    WithNoFreeDescriptor(const WithNoFreeDescriptor &) = delete;
    WithNoFreeDescriptor &operator=(const WithNoFreeDescriptor &) = delete;

private:
    rlimit saved_{};
};

// Keeps the printer calls as texts in the order they came, so one comparison checks the whole
// course of a job.
class RecordingPrinter : public LinePrinter
{
public:
    void beginJob() override { events << "begin"; }
    void printLine(QByteArrayView line) override { events << "line " + line.toByteArray(); }
    void endJob() override { events << "end"; }
    void abandonJob() override { events << "abandon"; }

    QByteArrayList events;
};

} // namespace

class TestLineFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after each data row, so the files of one row are not
    // seen by the next.
    void init();
    void cleanup();

    void writeLine_data();
    void writeLine();
    void readTextLine_data();
    void readTextLine();
    void readTextLines_data();
    void readTextLines();
    void aReadWaitsForTheWriter();
    void aLineThatNeverEndsIsRefused_data();
    void aLineThatNeverEndsIsRefused();
    void readIntegerLine_data();
    void readIntegerLine();
    void readRemainingBytes_data();
    void readRemainingBytes();
    void roundTrip();

    void openFailure_data();
    void openFailure();
    void notARegularFile_data();
    void notARegularFile();
    void tooManyOpenFiles();
    void writeFailure();
    void notOpenForIt_data();
    void notOpenForIt();

    void stoppedWriteKeepsOldFile_data();
    void stoppedWriteKeepsOldFile();
    void permissions_data();
    void permissions();
    void writeThroughLink_data();
    void writeThroughLink();
    void writableFileInLockedDirectory();
    void replacementKeepsOwnerAndMode();
    void fileWrittenInPlace_data();
    void fileWrittenInPlace();
    void killedSaveLeavesNoTemporary_data();
    void killedSaveLeavesNoTemporary();
    void killedRewriteLeavesTheFileUntouched_data();
    void killedRewriteLeavesTheFileUntouched();
    void killedRewriteLeavesANamedCopy_data();
    void killedRewriteLeavesANamedCopy();
    void oneWriterAtATime_data();
    void oneWriterAtATime();

    void printer();
    void outputDescriptor();
    void outputDescriptorStreams();
    void outputDescriptorRefused_data();
    void outputDescriptorRefused();
    void printerFileLeftOpenAbandonsItsJob();

private:
    QString at(const QString &name) const { return dir_->filePath(name); }
    // Hidden and system entries are included, so that dot files, pipes and dangling links show up
    // in the checks for leftovers. QDir sorts by name unless told otherwise, which fixes the order
    // of the expected lists.
    QStringList entries(const QString &name = ".") const
    {
        return QDir(at(name)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot |
                                        QDir::System);
    }
    // Leaves the file open for reading at its first byte; the bytes go to in.txt in the test's
    // directory.
    void openWith(LineFile &file, const QByteArray &bytes)
    {
        putFile(at("in.txt"), bytes);
        AssignLineFile(file, at("in.txt"));
        OpenForReading(file);
    }

    // Held by pointer so that init can make a new directory for each row and cleanup can remove it
    // by destroying the object.
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestLineFile::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // The user's folder for copies of old contents, for this test alone.
    qputenv("XDG_STATE_HOME", QFile::encodeName(at("state")));
}

void TestLineFile::cleanup()
{
    dir_.reset();
}

void TestLineFile::writeLine_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("no items") << Steps([](LineFile &f) { WriteLine(f); }) << QByteArray("\r\n");
    // The integer is filled with blanks on the left to its width: −5 in 4 places gives two blanks
    // and -5.
    QTest::newRow("text and integer of width 4") << Steps([](LineFile &f) {
        WriteLine(f, {"ab", LineItem(-5, 4)});
    }) << QByteArray("ab  -5\r\n");
    QTest::newRow("four pieces back to back") << Steps([](LineFile &f) {
        WriteLine(f, {"   ", LineItem(12), Cp932("番目"), "  3.5"});
    }) << Cp932("   12番目  3.5\r\n");
    // The width is a minimum. The 7 characters of -123456 are written in full, not cut to 3.
    QTest::newRow("integer wider than its width")
        << Steps([](LineFile &f) { WriteLine(f, {LineItem(-123456, 3)}); })
        << QByteArray("-123456\r\n");
    // The lengths 6 and 8 are given because the bytes include a zero, at which a literal without a
    // length would end. The trailing blank must survive as well.
    QTest::newRow("bytes unchanged")
        << Steps([](LineFile &f) { WriteLine(f, {QByteArray("\t\x81\x5C\0\xFF ", 6)}); })
        << QByteArray("\t\x81\x5C\0\xFF \r\n", 8);
    QTest::newRow("several lines") << Steps([](LineFile &f) {
        WriteLine(f, {"a"});
        WriteLine(f);
        WriteLine(f, {"b"});
    }) << QByteArray("a\r\n\r\nb\r\n");
    // Opening and closing are enough to produce an empty file, also where a longer one stood
    // before.
    QTest::newRow("nothing written") << Steps([](LineFile &) {}) << QByteArray();
    QTest::newRow("line longer than any buffer") << Steps([](LineFile &f) {
        WriteLine(f, {"<", QByteArray(200000, 'x'), ">"});
    }) << "<" + QByteArray(200000, 'x') + ">\r\n";
    QByteArray manyLines;
    for (int i = 0; i < 30000; ++i)
        manyLines += "v" + QByteArray::number(i) + "\r\n";
    // Together 228,890 bytes, more than three times 64 KiB, so lines also fall across the ends of
    // the buffer.
    QTest::newRow("many short lines") << Steps([](LineFile &f) {
        for (int i = 0; i < 30000; ++i)
            WriteLine(f, {"v", LineItem(i)});
    }) << manyLines;
}

void TestLineFile::writeLine()
{
    QFETCH(Steps, steps);
    QFETCH(QByteArray, bytes);
    // Once as a new file, once over a longer one that must be emptied.
    for (const QByteArray &before : {QByteArray(), QByteArray(300000, 'o')}) {
        // The empty array means no file at all in the first round. The 300,000 bytes of the second
        // exceed each expected result, so a tail left over from the old file would show.
        if (!before.isEmpty())
            putFile(at("out.txt"), before);
        LineFile f;
        AssignLineFile(f, at("out.txt"));
        OpenForWriting(f);
        QCOMPARE(f.mode(), LineFile::Mode::Writing);
        steps(f);
        CloseLineFile(f);
        QCOMPARE(f.mode(), LineFile::Mode::Closed);
        QCOMPARE(contents(at("out.txt")), bytes);
        // Shows that no temporary file stays behind after the close.
        QCOMPARE(entries(), QStringList{"out.txt"});
    }
}

void TestLineFile::readTextLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::newRow("no final line end") << QByteArray("A\r\nB") << QByteArrayList{"A", "B"};
    QTest::newRow("LF alone") << QByteArray("A\nB\n") << QByteArrayList{"A", "B"};
    // A CR by itself is removed and does not end the line, unlike in TextTable::OfTabbedLines,
    // where it does.
    QTest::newRow("lone CR dropped") << QByteArray("A\rB\r\nC") << QByteArrayList{"AB", "C"};
    QTest::newRow("CR before CR LF") << QByteArray("A\r\r\nB") << QByteArrayList{"A", "B"};
    QTest::newRow("CR at the end") << QByteArray("A\r") << QByteArrayList{"A"};
    QTest::newRow("empty lines") << QByteArray("\r\n\n\r\nD\r\n")
                                 << QByteArrayList{"", "", "", "D"};
    QTest::newRow("blanks and tabs kept")
        << QByteArray(" \ta b\t \r\n") << QByteArrayList{" \ta b\t "};
    QTest::newRow("empty file") << QByteArray() << QByteArrayList{};
    QTest::newRow("Ctrl-Z as last byte") << QByteArray("A\r\n\x1A") << QByteArrayList{"A", ""};
    QTest::newRow("Ctrl-Z alone") << QByteArray("\x1A") << QByteArrayList{""};
    // The end of the file for good: nothing after it is read, on any later line.
    QTest::newRow("Ctrl-Z inside a line") << QByteArray("A\x1A"
                                                        "B\r\nC\r\nD")
                                          << QByteArrayList{"A"};
    QTest::newRow("Ctrl-Z at a line start") << QByteArray("A\r\n\x1A"
                                                          "B\r\nC")
                                            << QByteArrayList{"A", ""};
    // The CR is dropped and the Ctrl-Z then ends the file, so the LF and the B behind it are not
    // read.
    QTest::newRow("Ctrl-Z after a CR") << QByteArray("A\r\x1A\nB") << QByteArrayList{"A"};
    // The 65535 letters and the CR fill 64 KiB exactly, so the LF and the Ctrl-Z arrive with the
    // next read. The line must still end once, and the end of the file must still be seen.
    QTest::newRow("Ctrl-Z across a 64 KiB read")
        << QByteArray(65535, 'c') + "\r\n\x1A\r\nz" << QByteArrayList{QByteArray(65535, 'c')};
    QTest::newRow("1000-byte line")
        << QByteArray(1000, 'a') + "\r\nz" << QByteArrayList{QByteArray(1000, 'a'), "z"};
    QTest::newRow("1 MB line") << QByteArray(1 << 20, 'b') + "\r\nz"
                               << QByteArrayList{QByteArray(1 << 20, 'b'), "z"};
    // The CR is the last byte of the first 64 KiB and its LF the first of the next; they must
    // count as one line end, and the CR must not stay in the line.
    QTest::newRow("CR LF across a 64 KiB read")
        << QByteArray(65535, 'c') + "\r\nz" << QByteArrayList{QByteArray(65535, 'c'), "z"};
    // Here the byte behind the split is no LF, so the CR is dropped and the d still belongs to the
    // same line.
    QTest::newRow("lone CR across a 64 KiB read") << QByteArray(65535, 'c') + "\rd\r\n"
                                                  << QByteArrayList{QByteArray(65535, 'c') + "d"};
}

void TestLineFile::readTextLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArrayList, lines);
    LineFile f;
    openWith(f, bytes);
    QCOMPARE(f.mode(), LineFile::Mode::Reading);
    for (const QByteArray &line : lines)
        QCOMPARE(ReadTextLine(f), line);
    // Past the end: empty texts, no failure.
    QCOMPARE(ReadTextLine(f), QByteArray());
    QCOMPARE(ReadTextLine(f), QByteArray());
    CloseLineFile(f);
    QCOMPARE(f.mode(), LineFile::Mode::Closed);
}

// A read waits while another program writes the file under its write lock
// (held here by the test through a descriptor of its own, let go after
// 300 ms), and then reads the file as the writer left it.
void TestLineFile::aReadWaitsForTheWriter()
{
    // The old contents must not be seen by the reader: the lock is taken and the file emptied
    // before the reading starts.
    putFile(at("data.txt"), "old\r\n");
    const int writer = ::open(QFile::encodeName(at("data.txt")).constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(writer >= 0);
    // flock locks belong to the open file description, so this one also holds back a descriptor
    // that LineFile opens in the same process.
    QCOMPARE(flock(writer, LOCK_EX), 0);
    // A reader that did not wait would find an empty file and return an empty line.
    QCOMPARE(ftruncate(writer, 0), 0); // the writer part-way
    bool wrote = false;
    std::thread letGo([writer, &wrote] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Written before the lock is let go, so a reader that gets the lock finds the line
        // complete.
        wrote = pwrite(writer, "new\r\n", 5, 0) == 5;
        flock(writer, LOCK_UN);
        ::close(writer);
    });
    QElapsedTimer timer;
    timer.start();
    LineFile f;
    AssignLineFile(f, at("data.txt"));
    OpenForReading(f);
    const qint64 waited = timer.elapsed();
    const QByteArray line = ReadTextLine(f);
    CloseLineFile(f);
    // The join comes before the checks because a failed check returns at once, and destroying a
    // thread that is still joinable ends the program.
    letGo.join();
    QVERIFY(wrote);
    // Less than the 300 ms of the sleep is asked for, because the thread starts before the timer
    // and part of its sleep may already be over.
    QVERIFY2(waited >= 250, QByteArray::number(waited).constData());
    QCOMPARE(line, QByteArray("new"));
}

// A line longer than any name or value a line edit could take is no data
// file's, as gigabytes of NUL bytes (a sparse file here) are: it is refused
// once it has grown long, looked ahead in rather than read and kept. A line
// as long that does end is read whole.
void TestLineFile::aLineThatNeverEndsIsRefused_data()
{
    QTest::addColumn<QByteArray>("start");
    // Size 0 leaves the file as start wrote it. The row with a late line end adds up to 3 bytes
    // for the first line, the limit plus 1 MiB of NUL bytes, and 1 byte for the LF.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QByteArray>("end"); // the last bytes of a file of that size
    QTest::addColumn<bool>("batched");
    QTest::addColumn<bool>("refused");
    // 3 GiB is more than the 2147483647 bytes named in the message, and no line end follows at
    // all.
    QTest::newRow("3 GiB of NUL bytes, one line")
        << QByteArray() << (qint64{3} << 30) << QByteArray() << false << true;
    QTest::newRow("as a value, read with many")
        << QByteArray("1\r\n") << (qint64{3} << 30) << QByteArray() << true << true;
    // Looked ahead in while the next block is being read: the look starts
    // where the bytes taken end, not past that block.
    QTest::newRow("as a value, a line end 1 MiB too far, read with many")
        << QByteArray("1\r\n") << 3 + qint64{EInOutError::LineTooLongBytes} + (1 << 20) + 1
        << QByteArray("\n") << true << true;
    // Long, but far below the limit: the line must come back whole, with the 20 MiB that remain
    // once CR LF is taken off.
    QTest::newRow("20 MiB and a line end") << QByteArray(20 << 20, 'x') + "\r\n"
                                           << qint64{0} << QByteArray() << false << false;
}

void TestLineFile::aLineThatNeverEndsIsRefused()
{
    QFETCH(QByteArray, start);
    QFETCH(qint64, size);
    QFETCH(QByteArray, end);
    QFETCH(bool, batched);
    QFETCH(bool, refused);
    putFile(at("in.txt"), start);
    // Growing the file by resize fills it with NUL bytes, for which a file system with sparse
    // files stores no blocks.
    if (size > 0)
        QVERIFY(QFile(at("in.txt")).resize(size));
    if (!end.isEmpty()) {
        QFile file(at("in.txt"));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The end overwrites the last NUL bytes, so the file keeps the given size.
        QVERIFY(file.seek(size - end.size()));
        QCOMPARE(file.write(end), end.size());
    }
    LineFile f;
    AssignLineFile(f, at("in.txt"));
    OpenForReading(f);
    QByteArray last;
    const std::optional<EInOutError> failure = failureOf([&] {
        if (!batched) {
            last = ReadTextLine(f);
            return;
        }
        ReadTextLines(f, 1'000'000, [&](qsizetype first, LineBatch lines) {
            // Batches may arrive on several threads. The first line occurs in one batch only, so
            // just one thread writes to last.
            if (first == 0)
                last = lines.front().toByteArray();
        });
    });
    if (refused) {
        QVERIFY(failure);
        QCOMPARE(failure->code(), EInOutError::LineTooLong);
        QCOMPARE(failure->message(), Cp932("データファイルではありません（2147483647 "
                                           "バイトより長い行があります）"));
    } else {
        QVERIFY(!failure);
        QCOMPARE(last.size(), start.size() - 2);
    }
    // The line before the refused one must have been handed over even though the call as a whole
    // fails.
    if (batched)
        QCOMPARE(last, QByteArray("1"));
}

void TestLineFile::readTextLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArrayList>("lines"); // the first ones, worked out by hand

    QTest::newRow("plain lines, rest left")
        << QByteArray("a\r\nbb\nc\r\nd") << 2 << QByteArrayList{"a", "bb"};
    QTest::newRow("CRs inside are dropped")
        << QByteArray("a\rb\r\r\nc\r") << 2 << QByteArrayList{"ab", "c"};
    QTest::newRow("past the end") << QByteArray("a\r\nb") << 4 << QByteArrayList{"a", "b", "", ""};
    QTest::newRow("Ctrl-Z ends the file") << QByteArray("a\x1A"
                                                        "b\r\nc\r\n")
                                          << 3 << QByteArrayList{"a", "", ""};
    QTest::newRow("none") << QByteArray("a\r\n") << 0 << QByteArrayList{};
    // Enough lines for the large reads (the first 1 MiB, then 2, 4 and 8),
    // with lines across their ends and a CR LF split by the end of the first.
    QByteArray many;
    // The numbers 0 to 999 repeat until 9 MiB are reached, about 2.3 million lines of which every
    // seventh ends in CR LF. A lost or exchanged line would therefore show in the comparison.
    for (int i = 0; many.size() < (9 << 20); ++i)
        many += QByteArray::number(i % 1000) + (i % 7 == 0 ? "\r\n" : "\n");
    // The letters and the CR fill exactly 1 MiB, the size of the first large read, so the LF opens
    // the second one.
    QByteArray split = QByteArray((1 << 20) - 1, 'q') + "\r\n" + many;
    // The 2,000,000 lines asked for end inside the file, so the reading must also stop at the
    // right place within a block.
    QTest::newRow("many lines") << many << 2000000 << QByteArrayList{"0", "1", "2"};
    QTest::newRow("CR LF across a read")
        << split << 1100000 << QByteArrayList{QByteArray((1 << 20) - 1, 'q'), "0"};
    // One in a block read ahead ends the file there too.
    QTest::newRow("Ctrl-Z in a later read")
        << many.first(5 << 20) + "\x1A" + many << 1500000 << QByteArrayList{"0", "1"};
    // The first line spans several reads, and lines of ordinary length must follow it correctly.
    QTest::newRow("line longer than a read") << QByteArray(9 << 20, 'r') + "\r\n" + many << 200000
                                             << QByteArrayList{QByteArray(9 << 20, 'r'), "0", "1"};
}

void TestLineFile::readTextLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(QByteArrayList, lines);

    // One ReadTextLine after another is what the batches must give, then
    // the same next line.
    QByteArrayList expected;
    LineFile one;
    openWith(one, bytes);
    // Reads one line more than count. The batches must leave the file just behind their last line,
    // and this extra line proves it.
    for (int i = 0; i <= count; ++i)
        expected.append(ReadTextLine(one));
    CloseLineFile(one);
    // Checks the reference itself against the lines worked out by hand before the batches are
    // compared with it.
    for (qsizetype i = 0; i < lines.size(); ++i)
        QCOMPARE(expected[i], lines[i]);

    // Batches may come on several threads at once, each with rows of its own.
    LineFile f;
    openWith(f, bytes);
    QByteArrayList got(count + 1);
    // One char per line, not vector<bool>, whose packed bits could not be set by several threads
    // at once without disturbing one another.
    std::vector<char> taken(static_cast<size_t>(count), 0);
    std::atomic<bool> outOfRange{false};
    ReadTextLines(f, count, [&](qsizetype first, LineBatch batch) {
        for (size_t i = 0; i < batch.size(); ++i) {
            const qsizetype line = first + qsizetype(i);
            // A line outside the range or delivered twice is just noted, since a failed check in
            // here would return from the lambda alone. The flag is atomic because several threads
            // may set it.
            if (line < 0 || line >= count || taken[size_t(line)] != 0) {
                outOfRange = true;
                return;
            }
            taken[size_t(line)] = 1;
            // The batch holds views, so the bytes are copied. The list has its full size
            // beforehand and is not shared, so threads write to separate elements of it.
            got[line] = batch[i].toByteArray();
        }
    });
    got[count] = ReadTextLine(f);
    CloseLineFile(f);
    QVERIFY(!outOfRange);
    // Together with the refusal of doubles above, this proves that each line came exactly once.
    QVERIFY(std::all_of(taken.begin(), taken.end(), [](char t) { return t != 0; }));
    // Compared in a loop so that the failure names the line; the last element is the one read
    // after the batches.
    for (qsizetype i = 0; i < got.size(); ++i)
        if (got[i] != expected[i])
            QFAIL(qPrintable(QString("line %1 differs").arg(i)));
}

void TestLineFile::readRemainingBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("linesBefore");
    QTest::addColumn<QByteArray>("rest");
    // The bytes come back raw: the lone CR, which ReadTextLine drops, is kept here.
    QTest::newRow("whole file, line ends as they are")
        << QByteArray("a;b\r\nc\rd\n") << 0 << QByteArray("a;b\r\nc\rd\n");
    QTest::newRow("after a line") << QByteArray("A\r\nB\r\nC") << 1 << QByteArray("B\r\nC");
    // The Ctrl-Z and what follows it are left out, as when reading by lines.
    QTest::newRow("Ctrl-Z ends it") << QByteArray("A\r\nB\x1A"
                                                  "C\r\n")
                                    << 0 << QByteArray("A\r\nB");
    QTest::newRow("across 64 KiB reads") << QByteArray(200000, 'x') + "\r\n"
                                         << 0 << QByteArray(200000, 'x') + "\r\n";
    QTest::newRow("empty file") << QByteArray() << 0 << QByteArray();
    QTest::newRow("at the end") << QByteArray("A\r\n") << 1 << QByteArray();
}

void TestLineFile::readRemainingBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, linesBefore);
    QFETCH(QByteArray, rest);
    LineFile f;
    openWith(f, bytes);
    for (int i = 0; i < linesBefore; ++i)
        ReadTextLine(f);
    QCOMPARE(ReadRemainingBytes(f), rest);
    // A second call at the end gives an empty text and no failure.
    QCOMPARE(ReadRemainingBytes(f), QByteArray());
    CloseLineFile(f);
}

void TestLineFile::readIntegerLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("nextLine");
    QTest::newRow("42 between blanks")
        << QByteArray("  42 \r\nnext") << 42 << 0 << QByteArray("next");
    // Lines without a number are passed over until one is found, so the empty line is not read as
    // 0.
    QTest::newRow("empty line, then 7")
        << QByteArray("\r\n7\r\nnext") << 7 << 0 << QByteArray("next");
    // Control bytes count as blanks, before the number and across line ends. The tab behind -3
    // ends the number, and the rest of that line is dropped.
    QTest::newRow("tabs and control bytes first")
        << QByteArray("\t\x01\n \r\n\t-3\tx\r\nnext") << -3 << 0 << QByteArray("next");
    QTest::newRow("12 blank abc") << QByteArray("12 abc\r\nnext") << 12 << 0 << QByteArray("next");
    QTest::newRow("end of file") << QByteArray() << 0 << 0 << QByteArray();
    QTest::newRow("only blank lines") << QByteArray(" \r\n\t\r\n") << 0 << 0 << QByteArray();
    QTest::newRow("Ctrl-Z first") << QByteArray("\r\n\x1A") << 0 << 0 << QByteArray();
    // The Ctrl-Z ends the number as well as the file, so the result is 12, and the lines behind it
    // are gone.
    QTest::newRow("ended by Ctrl-Z") << QByteArray("12\x1A"
                                                   "34\r\nz")
                                     << 12 << 0 << QByteArray();
    QTest::newRow("Ctrl-Z before the number")
        << QByteArray(" \x1A 5\r\nz") << 0 << 0 << QByteArray();
    // The signs $, x and 0x introduce hexadecimal digits: 1F is 16 + 15 = 31.
    QTest::newRow("$1F") << QByteArray("$1F") << 31 << 0 << QByteArray();
    QTest::newRow("x1f") << QByteArray("x1f\r\nnext") << 31 << 0 << QByteArray("next");
    QTest::newRow("0X1F") << QByteArray("0X1F") << 31 << 0 << QByteArray();
    QTest::newRow("0x7FFFFFFF") << QByteArray("0x7FFFFFFF") << 2147483647 << 0 << QByteArray();
    // Hexadecimal digits fill the 32 bits directly, so $FFFFFFFF is −1 and $80000000 the smallest
    // integer, while the same amounts in decimal are refused below.
    QTest::newRow("$FFFFFFFF") << QByteArray("$FFFFFFFF") << -1 << 0 << QByteArray();
    QTest::newRow("$80000000") << QByteArray("$80000000") << int(-2147483647 - 1) << 0
                               << QByteArray();
    // Zeros in front do not count towards the 8 digits that fit: ten digits here still give 16 + 2
    // = 18.
    QTest::newRow("leading zeros in hex") << QByteArray("$0000000012") << 18 << 0 << QByteArray();
    QTest::newRow("-$10") << QByteArray("-$10") << -16 << 0 << QByteArray();
    QTest::newRow("2147483647") << QByteArray("2147483647") << 2147483647 << 0 << QByteArray();
    QTest::newRow("-2147483648") << QByteArray("-2147483648") << int(-2147483647 - 1) << 0
                                 << QByteArray();
    QTest::newRow("+17") << QByteArray("+17") << 17 << 0 << QByteArray();
    QTest::newRow("0") << QByteArray("0\r\nnext") << 0 << 0 << QByteArray("next");
    QTest::newRow("-0") << QByteArray("-0") << 0 << 0 << QByteArray();
    QTest::newRow("32 bytes") << QByteArray(30, '0') + "12\r\nnext" << 12 << 0
                              << QByteArray("next");
    // Just 32 bytes of a number are looked at: 31 zeros and the 1 give 1, while the 2 and the rest
    // of the line are dropped. One zero fewer, as in the row above, gives 12.
    QTest::newRow("33 bytes, cut after 32")
        << QByteArray(31, '0') + "12 rest\r\nnext" << 1 << 0 << QByteArray("next");

    // On a refused number the line is used up all the same, so the next read returns the line
    // behind it.
    QTest::newRow("4.5") << QByteArray("4.5\r\nnext") << 0 << 106 << QByteArray("next");
    // One above the largest 32-bit integer; the row after it is one below the smallest. Both are
    // refused, not wrapped around.
    QTest::newRow("2147483648") << QByteArray("2147483648") << 0 << 106 << QByteArray();
    QTest::newRow("-2147483649") << QByteArray("-2147483649") << 0 << 106 << QByteArray();
    QTest::newRow("$100000000") << QByteArray("$100000000") << 0 << 106 << QByteArray();
    QTest::newRow("12abc") << QByteArray("12abc\r\nnext") << 0 << 106 << QByteArray("next");
    // The number must be followed by a blank, a control byte or the end, and the first byte of a
    // double-byte character is none of these.
    QTest::newRow("double-byte glued") << "12" + Cp932("個") << 0 << 106 << QByteArray();
    QTest::newRow("sign alone") << QByteArray("- 5") << 0 << 106 << QByteArray();
    QTest::newRow("$ alone") << QByteArray("$") << 0 << 106 << QByteArray();
    QTest::newRow("0x alone") << QByteArray("0x") << 0 << 106 << QByteArray();
    QTest::newRow("hex digit in decimal") << QByteArray("1F") << 0 << 106 << QByteArray();
    QTest::newRow("0x$1") << QByteArray("0x$1") << 0 << 106 << QByteArray();
}

void TestLineFile::readIntegerLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, value);
    QFETCH(int, code);
    QFETCH(QByteArray, nextLine);
    LineFile f;
    openWith(f, bytes);
    if (code == 0) {
        QCOMPARE(ReadIntegerLine(f), value);
    } else {
        const auto failure = failureOf([&] { ReadIntegerLine(f); });
        QVERIFY(failure);
        QCOMPARE(failure->code(), code);
        QCOMPARE(failure->message(), Cp932("入力値が数値ではありません"));
    }
    // Checked after success and after failure alike, since both must leave the file at the start
    // of the next line.
    QCOMPARE(ReadTextLine(f), nextLine);
}

void TestLineFile::roundTrip()
{
    // The data file's sequence: a name, a count, then the texts.
    const QByteArrayList texts = {Cp932("Ｘ変数"),
                                  "  12.5  ",
                                  "",
                                  " ",
                                  Cp932("　全角の空白　"),
                                  "a\tb",
                                  Cp932("ｱｲｳ～－￢"),
                                  QByteArray(70000, 'y')};
    // One LineFile serves for both directions: after the close it is opened again for reading
    // without being assigned anew.
    LineFile f;
    AssignLineFile(f, at(QString::fromUtf8("データ.txt")));
    OpenForWriting(f);
    WriteLine(f, {Cp932(" 名前 ")});
    // The count tells the reader how many texts follow, so empty and blank texts among them are
    // read as texts, not passed over as ReadIntegerLine does with blank lines.
    WriteLine(f, {LineItem(int32_t(texts.size()))});
    for (const QByteArray &text : texts)
        WriteLine(f, {text});
    CloseLineFile(f);

    OpenForReading(f);
    QCOMPARE(ReadTextLine(f), Cp932(" 名前 "));
    QCOMPARE(ReadIntegerLine(f), int32_t(texts.size()));
    for (const QByteArray &text : texts)
        QCOMPARE(ReadTextLine(f), text);
    QCOMPARE(ReadTextLine(f), QByteArray());
    CloseLineFile(f);
}

// Code 2 stands for a missing file, 3 for a wrong path and 5 for a refused access. A missing name
// counts as a missing file when reading, but as a wrong path when writing.
void TestLineFile::openFailure_data()
{
    QTest::addColumn<QString>("name"); // inside the test directory; empty for no name at all
    QTest::addColumn<bool>("writing");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("message");
    const QByteArray missingFile = Cp932("ファイルが見つかりません");
    const QByteArray wrongPath = Cp932("ファイル名の指定が間違っています");
    const QByteArray denied = Cp932("ファイルへのアクセスが拒否されました");
    QTest::newRow("reading a missing file") << "missing.txt" << false << 2 << missingFile;
    QTest::newRow("reading in a missing directory") << "nodir/x.txt" << false << 3 << wrongPath;
    QTest::newRow("reading below a file") << "file.txt/x" << false << 3 << wrongPath;
    QTest::newRow("reading a directory")
        << "dir" << false << int(EInOutError::NotARegularFile)
        << Cp932("通常のファイルではありません（フォルダ、デバイス、パイプは扱えません）");
    QTest::newRow("reading an unreadable file") << "secret.txt" << false << 5 << denied;
    QTest::newRow("reading no name") << "" << false << 2 << missingFile;
    QTest::newRow("writing into a missing directory") << "nodir/x.txt" << true << 3 << wrongPath;
    QTest::newRow("writing below a file") << "file.txt/x" << true << 3 << wrongPath;
    // This error has no text of its own, so the system's number 21, EISDIR on Linux, appears in
    // the general message.
    QTest::newRow("writing onto a directory") << "dir" << true << 21 << Cp932("I/O エラー (21)");
    QTest::newRow("writing onto a read-only file") << "readonly.txt" << true << 5 << denied;
    QTest::newRow("writing into a read-only directory") << "locked/x.txt" << true << 5 << denied;
    QTest::newRow("writing no name") << "" << true << 3 << wrongPath;
}

void TestLineFile::openFailure()
{
    QFETCH(QString, name);
    QFETCH(bool, writing);
    QFETCH(int, code);
    QFETCH(QByteArray, message);
    putFile(at("file.txt"), "file\r\n");
    putFile(at("readonly.txt"), "kept\r\n");
    putFile(at("secret.txt"), "secret\r\n");
    QVERIFY(QDir(at(".")).mkdir("dir"));
    QVERIFY(QDir(at(".")).mkdir("locked"));
    QVERIFY(chmod(QFile::encodeName(at("readonly.txt")).constData(), 0444) == 0);
    QVERIFY(chmod(QFile::encodeName(at("secret.txt")).constData(), 0) == 0);
    // Mode 0555 lets the folder be listed and entered but takes no new entry, so neither the file
    // nor a temporary can be made there.
    QVERIFY(chmod(QFile::encodeName(at("locked")).constData(), 0555) == 0);
    const QStringList before = entries();

    std::optional<EInOutError> failure;
    LineFile f;
    {
        // Root passes over permission bits, so without this guard the refused rows would succeed.
        // It ends with the block, before the contents and the folders are examined.
        const WithoutPermissionOverride asPlainUser;
        // Just the rows that expect a refused access depend on giving up the override; the others
        // run without it.
        if (code == 5 && !asPlainUser.active())
            QSKIP("this process cannot give up its permission override");
        AssignLineFile(f, name.isEmpty() ? QString() : at(name));
        failure = failureOf([&] { writing ? OpenForWriting(f) : OpenForReading(f); });
    }
    QVERIFY(failure);
    QCOMPARE(failure->code(), code);
    QCOMPARE(failure->message(), message);
    QCOMPARE(f.mode(), LineFile::Mode::Closed);
    QCOMPARE(f.IoErrorCode(), 0); // the check cleared it
    QVERIFY(!failureOf([&] { CheckIo(f); }));
    QCOMPARE(entries(), before);
    // The listing above shows only the top folder, so a temporary left inside the locked one is
    // looked for separately.
    QCOMPARE(entries("locked"), QStringList());
    QCOMPARE(contents(at("readonly.txt")), QByteArray("kept\r\n"));
}

// A pipe with no one at its other end, a device and a link to a pipe are
// refused at once where only a regular file will do: reading, and writing
// with RegularFilesOnly. Written directly otherwise, a pipe with no reader
// fails at once too, with the system's ENXIO.
void TestLineFile::notARegularFile_data()
{
    QTest::addColumn<QString>("name"); // inside the test directory, or from the root
    QTest::addColumn<Open>("open");
    QTest::addColumn<int>("code");
    const int notAFile = EInOutError::NotARegularFile;
    QTest::newRow("reading a pipe") << "fifo" << Open::Reading << notAFile;
    QTest::newRow("reading a link to a pipe") << "link" << Open::Reading << notAFile;
    QTest::newRow("reading /dev/zero") << "/dev/zero" << Open::Reading << notAFile;
    // Without RegularFilesOnly the pipe itself is opened, and its lack of a reader is what the
    // error reports.
    QTest::newRow("writing a pipe") << "fifo" << Open::Writing << int(ENXIO);
    QTest::newRow("writing only a file: a pipe") << "fifo" << Open::WritingRegularOnly << notAFile;
    QTest::newRow("writing only a file: a link to a pipe")
        << "link" << Open::WritingRegularOnly << notAFile;
    QTest::newRow("writing only a file: /dev/null")
        << "/dev/null" << Open::WritingRegularOnly << notAFile;
}

void TestLineFile::notARegularFile()
{
    QFETCH(QString, name);
    QFETCH(Open, open);
    QFETCH(int, code);
    QCOMPARE(mkfifo(QFile::encodeName(at("fifo")).constData(), 0600), 0);
    QVERIFY(QFile::link("fifo", at("link")));
    const PipeUnblocker unblocker(QFile::encodeName(at("fifo")));
    QElapsedTimer timer;
    timer.start();
    LineFile f;
    // Names beginning with a slash are used as they stand, the others inside the test's directory.
    AssignLineFile(f, name.startsWith('/') ? name : at(name),
                   open == Open::WritingRegularOnly ? FileKinds::RegularFilesOnly
                                                    : FileKinds::AsUsual);
    const auto failure =
        failureOf([&] { open == Open::Reading ? OpenForReading(f) : OpenForWriting(f); });
    // Opening a pipe normally waits for the other end, so a quick return shows that the refusal
    // came without waiting.
    QVERIFY2(timer.elapsed() < 1000, QByteArray::number(timer.elapsed()).constData());
    QVERIFY(failure);
    QCOMPARE(failure->code(), code);
    QCOMPARE(f.mode(), LineFile::Mode::Closed);
    QCOMPARE(entries(), (QStringList{"fifo", "link"}));
}

void TestLineFile::tooManyOpenFiles()
{
    putFile(at("file.txt"), "file\r\n");
    LineFile f;
    std::optional<EInOutError> reading;
    std::optional<EInOutError> writing;
    {
        // The limit covers just the two attempts; contents() below needs a descriptor of its own.
        const WithNoFreeDescriptor limit;
        AssignLineFile(f, at("file.txt"));
        reading = failureOf([&] { OpenForReading(f); });
        writing = failureOf([&] { OpenForWriting(f); });
    }
    for (const auto &failure : {reading, writing}) {
        QVERIFY(failure);
        QCOMPARE(failure->code(), 4);
        QCOMPARE(failure->message(), Cp932("オープンしたファイルが多すぎます"));
    }
    QCOMPARE(contents(at("file.txt")), QByteArray("file\r\n"));
}

void TestLineFile::writeFailure()
{
    // A device is written in place; this one is always full.
    if (!QFile::exists("/dev/full"))
        QSKIP("no /dev/full");
    LineFile f;
    AssignLineFile(f, "/dev/full");
    // The three calls are taken together because written lines are buffered, so the error may
    // appear as late as the close.
    const auto failure = failureOf([&] {
        OpenForWriting(f);
        WriteLine(f, {"x"});
        CloseLineFile(f);
    });
    QVERIFY(failure);
    // 28 is ENOSPC on Linux, which the device reports for each write.
    QCOMPARE(failure->code(), 28);
    QCOMPARE(failure->message(), Cp932("I/O エラー (28)"));
}

void TestLineFile::notOpenForIt_data()
{
    QTest::addColumn<Steps>("steps");
    // The file has been given a name but not opened, which counts as closed.
    QTest::newRow("writing a closed file") << Steps([](LineFile &f) { WriteLine(f, {"x"}); });
    QTest::newRow("reading a file open for writing") << Steps([](LineFile &f) {
        OpenForWriting(f);
        ReadTextLine(f);
    });
    QTest::newRow("reading the rest of a file open for writing") << Steps([](LineFile &f) {
        OpenForWriting(f);
        ReadRemainingBytes(f);
    });
    // The first close succeeds and leaves the file closed; the second one is what fails.
    QTest::newRow("closing twice") << Steps([](LineFile &f) {
        OpenForWriting(f);
        CloseLineFile(f);
        CloseLineFile(f);
    });
}

void TestLineFile::notOpenForIt()
{
    QFETCH(Steps, steps);
    LineFile f;
    AssignLineFile(f, at("out.txt"));
    const auto failure = failureOf([&] { steps(f); });
    QVERIFY(failure);
    QCOMPARE(failure->code(), EBADF);
    QCOMPARE(failure->message(), Cp932("I/O エラー (9)"));
}

void TestLineFile::stoppedWriteKeepsOldFile_data()
{
    QTest::addColumn<Steps>("stop");
    QTest::newRow("file destroyed") << Steps([](LineFile &) {});
    // Binding the LineFile to a new name gives up the unfinished write. The new name is not
    // opened, so no file called other comes into being.
    QTest::newRow("file bound anew") << Steps([](LineFile &f) { AssignLineFile(f, "other"); });
}

void TestLineFile::stoppedWriteKeepsOldFile()
{
    QFETCH(Steps, stop);
    const QByteArray old = Cp932("前の内容\r\n");
    putFile(at("data.txt"), old);
    {
        // Declared inside the block so that it is destroyed, still open, before the old contents
        // are checked.
        LineFile f;
        AssignLineFile(f, at("data.txt"));
        OpenForWriting(f);
        // More than a buffer, so that some of it has reached the disk.
        for (int i = 0; i < 20000; ++i)
            WriteLine(f, {"new line ", LineItem(i)});
        stop(f);
    }
    QCOMPARE(contents(at("data.txt")), old);
    QCOMPARE(entries(), QStringList{"data.txt"});
}

void TestLineFile::permissions_data()
{
    QTest::addColumn<int>("existingMode"); // −1: a new file
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("mode");
    // A new file starts from 0666 with the mask's bits removed: 022 gives 0644, and 077 gives
    // 0600.
    QTest::newRow("new file, umask 022") << -1 << 022 << 0644;
    QTest::newRow("new file, umask 077") << -1 << 077 << 0600;
    QTest::newRow("replaced 0640 file") << 0640 << 022 << 0640;
    // An existing mode is kept whatever the mask: cut by 077, 0606 would have become 0600.
    QTest::newRow("replaced 0606 file") << 0606 << 077 << 0606;
}

void TestLineFile::permissions()
{
    QFETCH(int, existingMode);
    QFETCH(int, mask);
    QFETCH(int, mode);
    const QString target = at("out.txt");
    if (existingMode >= 0) {
        putFile(target, "old\r\n");
        QVERIFY(chmod(QFile::encodeName(target).constData(), mode_t(existingMode)) == 0);
    }
    const WithUmask withMask{mode_t(mask)};
    LineFile f;
    AssignLineFile(f, target);
    OpenForWriting(f);
    WriteLine(f, {"new"});
    CloseLineFile(f);
    QCOMPARE(contents(target), QByteArray("new\r\n"));
    // Masks off the file type and leaves the permissions with the set-user, set-group and sticky
    // bits.
    QCOMPARE(int(modeOf(target) & 07777), mode);
}

void TestLineFile::writeThroughLink_data()
{
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("link to a file") << true;
    QTest::newRow("dangling link") << false;
}

void TestLineFile::writeThroughLink()
{
    QFETCH(bool, targetExists);
    if (targetExists)
        putFile(at("real.txt"), "old\r\n");
    // The link holds a relative name, which counts from the folder of the link, not from the
    // current one.
    QVERIFY(QFile::link("real.txt", at("link.txt")));
    LineFile f;
    AssignLineFile(f, at("link.txt"));
    OpenForWriting(f);
    WriteLine(f, {"new"});
    CloseLineFile(f);
    // The new contents must go to the file behind the link. A new file put in place under the
    // link's own name would have turned link.txt into a regular file.
    QVERIFY(S_ISLNK(modeOf(at("link.txt"))));
    QCOMPARE(contents(at("real.txt")), QByteArray("new\r\n"));
    QCOMPARE(entries(), (QStringList{"link.txt", "real.txt"}));
}

void TestLineFile::writableFileInLockedDirectory()
{
    // No temporary can be made beside the file, but a direct open could rewrite it.
    QVERIFY(QDir(at(".")).mkdir("locked"));
    // Made before the folder is locked, since no entry can be added afterwards.
    putFile(at("locked/data.txt"), "old\r\n");
    QVERIFY(chmod(QFile::encodeName(at("locked")).constData(), 0555) == 0);
    const WithoutPermissionOverride asPlainUser;
    if (!asPlainUser.active())
        QSKIP("this process cannot give up its permission override");
    LineFile f;
    AssignLineFile(f, at("locked/data.txt"));
    // The write must fall back to the file itself, which the process may still change because only
    // the folder refuses it.
    OpenForWriting(f);
    WriteLine(f, {"new"});
    CloseLineFile(f);
    QCOMPARE(contents(at("locked/data.txt")), QByteArray("new\r\n"));
    QCOMPARE(entries("locked"), QStringList{"data.txt"});
}

// Over an existing file a new one stands in, with the old one's owner,
// group and mode.
void TestLineFile::replacementKeepsOwnerAndMode()
{
    if (geteuid() != 0)
        QSKIP("only root can give a file to another user");
    const QString target = at("data.txt");
    putFile(target, "old\r\n");
    QVERIFY(giveTo(target, OtherUser, OtherGroup));
    QVERIFY(chmod(QFile::encodeName(target).constData(), 0640) == 0);
    // The old and the new file exist side by side until one takes the other's name, so their inode
    // numbers differ if the file was replaced.
    const ino_t before = statusOf(target).st_ino;
    LineFile f;
    AssignLineFile(f, target);
    OpenForWriting(f);
    WriteLine(f, {"new"});
    CloseLineFile(f);
    QCOMPARE(contents(target), QByteArray("new\r\n"));
    const struct stat after = statusOf(target);
    QVERIFY(after.st_ino != before); // replaced, not rewritten
    QCOMPARE(after.st_uid, OtherUser);
    QCOMPARE(after.st_gid, OtherGroup);
    QCOMPARE(int(after.st_mode & 07777), 0640);
    QCOMPARE(entries(), QStringList{"data.txt"});
}

// Where no new file can stand in, the file itself is rewritten: a file with
// a second hard link, and another user's file in a sticky folder owned by
// a third, which the process may write but not rename onto. A write
// stopped part-way puts the old contents back; none leaves a copy behind.
void TestLineFile::fileWrittenInPlace_data()
{
    QTest::addColumn<bool>("sticky");
    QTest::addColumn<bool>("completed");
    QTest::newRow("hard link") << false << true;
    QTest::newRow("hard link, stopped") << false << false;
    QTest::newRow("sticky folder") << true << true;
    QTest::newRow("sticky folder, stopped") << true << false;
}

void TestLineFile::fileWrittenInPlace()
{
    QFETCH(bool, sticky);
    QFETCH(bool, completed);
    QVERIFY(QDir(at(".")).mkdir("folder"));
    const QString target = at("folder/data.txt");
    const QByteArray old = Cp932("前の内容\r\n");
    putFile(target, old);
    QStringList names = {"data.txt"};
    // Optional because just the sticky case gives up the override, and because it has to end
    // before the function does.
    std::optional<WithoutPermissionOverride> asPlainUser;
    if (sticky) {
        if (geteuid() != 0)
            QSKIP("only root can give files to other users");
        // In a sticky folder, only the owner of an entry, the owner of the folder or a privileged
        // process may rename or remove it.
        QVERIFY(chmod(QFile::encodeName(at("folder")).constData(), 01777) == 0);
        QVERIFY(giveTo(at("folder"), OtherUser, OtherGroup));
        // Mode 0666 lets the process write into the file although neither the file nor the folder
        // will belong to it.
        QVERIFY(chmod(QFile::encodeName(target).constData(), 0666) == 0);
        // The file's owner, 4322, differs from the folder's, 4321, and the process is neither of
        // them.
        QVERIFY(giveTo(target, OtherUser + 1, OtherGroup + 1));
        asPlainUser.emplace();
        if (!asPlainUser->active())
            QSKIP("this process cannot give up its permission override");
    } else {
        // A second name for the same inode. Putting a new file in place of one name would leave
        // the other with the old contents.
        QVERIFY(link(QFile::encodeName(target).constData(),
                     QFile::encodeName(at("folder/link.txt")).constData()) == 0);
        names << "link.txt";
    }
    const struct stat before = statusOf(target);
    QByteArray expected;
    {
        LineFile f;
        AssignLineFile(f, target);
        OpenForWriting(f);
        // More than a buffer, so that some of it has reached the file.
        for (int i = 0; i < 20000; ++i) {
            WriteLine(f, {"new line ", LineItem(i)});
            expected += "new line " + QByteArray::number(i) + "\r\n";
        }
        // Without the close the LineFile is destroyed while open, and the old contents are
        // expected back.
        if (completed)
            CloseLineFile(f);
        else
            expected = old;
    }
    // Gives the rights back before the files are read and examined.
    asPlainUser.reset();
    QCOMPARE(contents(target), expected);
    const struct stat after = statusOf(target);
    // The same inode number shows that the file was rewritten and not replaced.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(int(after.st_mode & 07777), int(before.st_mode & 07777));
    if (!sticky)
        QCOMPARE(contents(at("folder/link.txt")), expected);
    // Brings the expected names into the order in which entries() lists them.
    names.sort();
    QCOMPARE(entries("folder"), names);
}

// The saving process is killed while it writes, a new file or over an old
// one: the folder holds what it held before, and no temporary.
void TestLineFile::killedSaveLeavesNoTemporary_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("new file") << false;
    QTest::newRow("existing file") << true;
}

void TestLineFile::killedSaveLeavesNoTemporary()
{
    QFETCH(bool, existing);
    const QString target = at("data.txt");
    if (existing)
        putFile(target, "old\r\n");
    KilledWriter writer(target, false);
    QVERIFY(writer.Wrote());
    const std::optional<int> status = writer.Kill();
    // Makes sure that the signal ended the writer; one that had finished by itself would prove
    // nothing about an interrupted save.
    QVERIFY(status && WIFSIGNALED(*status));
    // Nothing at all may be there when the file was new, not even under the name it was to get.
    QCOMPARE(entries(), existing ? QStringList{"data.txt"} : QStringList());
    if (existing)
        QCOMPARE(contents(target), QByteArray("old\r\n"));
}

// A rewrite in place killed part-way, before its commit, leaves the file
// untouched and no copy: its new contents were only staged, in an unnamed
// file beside a file with a second hard link, or in the user's folder for
// copies when the file's folder takes no new entry.
void TestLineFile::killedRewriteLeavesTheFileUntouched_data()
{
    QTest::addColumn<bool>("lockedFolder");
    QTest::newRow("hard link") << false;
    QTest::newRow("a folder that takes no entry") << true;
}

void TestLineFile::killedRewriteLeavesTheFileUntouched()
{
    QFETCH(bool, lockedFolder);
    QVERIFY(QDir(at(".")).mkdir("folder"));
    const QString target = at("folder/data.txt");
    const QByteArray old = Cp932("前の内容\r\n").repeated(1000);
    putFile(target, old);
    if (lockedFolder) {
        // Just finds out whether the override can be given up, as the case needs; the probe ends
        // with this block.
        WithoutPermissionOverride probe;
        if (!probe.active())
            QSKIP("this process cannot give up its permission override");
        QVERIFY(chmod(QFile::encodeName(at("folder")).constData(), 0555) == 0);
    } else {
        QVERIFY(link(QFile::encodeName(target).constData(),
                     QFile::encodeName(at("link.txt")).constData()) == 0);
    }
    KilledWriter writer(target, true);
    QVERIFY(writer.Wrote());
    const std::optional<int> status = writer.Kill();
    QVERIFY(status && WIFSIGNALED(*status));
    QCOMPARE(contents(target), old);
    QCOMPARE(entries("folder"), QStringList{"data.txt"});
    // init points XDG_STATE_HOME into the test's directory, so the folder for copies lies under
    // state, where a leftover would be found.
    if (lockedFolder)
        QCOMPARE(QDir(at("state/ttest")).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(OldContentsCopy::LeftBehind(QFile::encodeName(target)), QByteArrayList());
    // Makes the folder writable again, so that data.txt can be removed from it when the temporary
    // directory goes.
    QVERIFY(chmod(QFile::encodeName(at("folder")).constData(), 0755) == 0);
}

// A rewrite in place killed while it copied its new contents in leaves the
// old ones in a named copy, found by the file's name: beside a file with a
// second hard link, and in the user's folder for copies when the file's
// folder takes no new entry. While the rewrite runs (its lock held) the
// copy is its own and not reported. The kill comes as the copy-in begins.
void TestLineFile::killedRewriteLeavesANamedCopy_data()
{
    QTest::addColumn<bool>("lockedFolder");
    QTest::newRow("hard link: the copy beside") << false;
    QTest::newRow("a folder that takes no entry: the copy in the user's folder") << true;
}

void TestLineFile::killedRewriteLeavesANamedCopy()
{
    QFETCH(bool, lockedFolder);
    QVERIFY(QDir(at(".")).mkdir("folder"));
    const QString target = at("folder/data.txt");
    const QByteArray old = Cp932("前の内容\r\n").repeated(1000);
    putFile(target, old);
    if (lockedFolder) {
        WithoutPermissionOverride probe;
        if (!probe.active())
            QSKIP("this process cannot give up its permission override");
        QVERIFY(chmod(QFile::encodeName(at("folder")).constData(), 0555) == 0);
    } else {
        QVERIFY(link(QFile::encodeName(target).constData(),
                     QFile::encodeName(at("link.txt")).constData()) == 0);
    }
    CopyInStopper writer(target);
    QVERIFY(writer.Reached());
    // Asked while the child is paused and still holds its lock. The result is compared after the
    // kill, when the same question has a different answer.
    const QByteArrayList whileWriting = OldContentsCopy::LeftBehind(QFile::encodeName(target));
    QVERIFY(writer.Kill());
    QCOMPARE(whileWriting, QByteArrayList());

    QCOMPARE(contents(target), QByteArray()); // emptied for the copy-in
    // The copy lies beside the file where that folder takes entries, and otherwise in the user's
    // folder.
    const QString folder = lockedFolder ? at("state/ttest") : at("folder");
    // Hidden files are included because a copy beside the file has a name that starts with a dot.
    const QStringList copies = QDir(folder).entryList({"*.old"}, QDir::Files | QDir::Hidden);
    QCOMPARE(copies.size(), 1);
    const struct stat file = statusOf(target);
    // The user's folder can hold copies of files with the same name from different folders, so the
    // name there also carries the device and inode numbers.
    const QString expectedStart =
        lockedFolder ? QStringLiteral("data.txt.%1-%2.").arg(file.st_dev).arg(file.st_ino)
                     : QStringLiteral(".data.txt.");
    // Six more characters and the four of .old complete the name: beside the file that makes 10 +
    // 6 + 4 = 20 characters.
    QVERIFY2(copies[0].startsWith(expectedStart) && copies[0].endsWith(".old") &&
                 copies[0].size() == expectedStart.size() + 6 + 4,
             qPrintable(copies[0]));
    QCOMPARE(contents(folder + '/' + copies[0]), old);
    // With the writer dead its lock is gone, and the copy is now reported, by its absolute path.
    QCOMPARE(
        OldContentsCopy::LeftBehind(QFile::encodeName(target)),
        QByteArrayList{QFile::encodeName(QFileInfo(folder + '/' + copies[0]).absoluteFilePath())});
    QVERIFY(chmod(QFile::encodeName(at("folder")).constData(), 0755) == 0);
}

// Two writers of one file write one after the other: a second save waits
// for another program's lock on the file (here held by the test itself,
// through a descriptor of its own) and goes on once it is let go, or fails
// after a few seconds, leaving the file as it was. The lock is taken on a
// file rewritten in place and on one replaced by a new file alike.
void TestLineFile::oneWriterAtATime_data()
{
    QTest::addColumn<bool>("hardLink");
    QTest::addColumn<int>("heldFor"); // ms, −1 for longer than the save waits
    QTest::newRow("replaced, let go soon") << false << 300;
    QTest::newRow("rewritten in place, let go soon") << true << 300;
    QTest::newRow("rewritten in place, held on") << true << -1;
}

void TestLineFile::oneWriterAtATime()
{
    QFETCH(bool, hardLink);
    QFETCH(int, heldFor);
    const QString target = at("data.txt");
    putFile(target, "old\r\n");
    if (hardLink)
        QVERIFY(link(QFile::encodeName(target).constData(),
                     QFile::encodeName(at("link.txt")).constData()) == 0);
    // Reading access is enough for flock, and the file is not changed through this descriptor.
    const int other = ::open(QFile::encodeName(target).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(other >= 0);
    QCOMPARE(flock(other, LOCK_EX), 0);
    // Stays without a thread when the lock is held on, which is why joinable() is asked below.
    std::thread lettingGo;
    if (heldFor >= 0)
        lettingGo = std::thread([other, heldFor] {
            std::this_thread::sleep_for(std::chrono::milliseconds(heldFor));
            flock(other, LOCK_UN);
        });
    QElapsedTimer timer;
    timer.start();
    LineFile f;
    AssignLineFile(f, target);
    // The whole save is timed and caught as one, so it does not matter which of the three calls
    // waits for the lock or gives up.
    const auto failure = failureOf([&] {
        OpenForWriting(f);
        WriteLine(f, {"new"});
        CloseLineFile(f);
    });
    const qint64 waited = timer.elapsed();
    // Joined before the checks, since a failed one returns and a thread still joinable would end
    // the program.
    if (lettingGo.joinable())
        lettingGo.join();
    ::close(other);
    if (heldFor >= 0) {
        QVERIFY(!failure);
        QVERIFY2(waited >= heldFor, QByteArray::number(waited).constData());
        QCOMPARE(contents(target), QByteArray("new\r\n"));
    } else {
        QVERIFY(failure);
        QCOMPARE(failure->code(), int(EInOutError::FileInUse));
        // A save that gave up waiting must not have changed the file.
        QCOMPARE(contents(target), QByteArray("old\r\n"));
    }
    QCOMPARE(entries(), hardLink ? (QStringList{"data.txt", "link.txt"}) : QStringList{"data.txt"});
}

void TestLineFile::printer()
{
    // Declared before the LineFile and so destroyed after it, because a file still open calls its
    // printer once more when it goes.
    RecordingPrinter printer;
    LineFile f;
    AssignPrinterFile(f, printer);
    OpenForWriting(f);
    WriteLine(f, {"ab", LineItem(-5, 4)});
    WriteLine(f);
    WriteLine(f, {Cp932("Ｘ変数"), LineItem(3), Cp932("番目")});
    QCOMPARE(f.IoErrorCode(), 0);
    CloseLineFile(f);
    // The printer gets whole lines without CR LF, with their pieces joined. Opening begins the job
    // and closing ends it.
    QCOMPARE(printer.events, (QByteArrayList{"begin", "line ab  -5", "line ",
                                             "line " + Cp932("Ｘ変数3番目"), "end"}));
    QCOMPARE(f.mode(), LineFile::Mode::Closed);
    // Printing leaves no file in the test's directory.
    QCOMPARE(entries(), QStringList());
}

void TestLineFile::outputDescriptor()
{
    // A descriptor opened for appending: the lines follow what it held, and
    // the descriptor stays the caller's.
    putFile(at("out.txt"), "kept\r\n");
    const int fd = ::open(QFile::encodeName(at("out.txt")).constData(), O_WRONLY | O_APPEND);
    QVERIFY(fd >= 0);
    LineFile f;
    AssignOutputDescriptor(f, fd);
    OpenForWriting(f);
    WriteLine(f, {"ab", LineItem(-5, 4)});
    WriteLine(f);
    CloseLineFile(f);
    QCOMPARE(f.mode(), LineFile::Mode::Closed);
    QCOMPARE(contents(at("out.txt")), QByteArray("kept\r\nab  -5\r\n\r\n"));
    // F_GETFD fails on a closed descriptor, so this shows that CloseLineFile left it open.
    QVERIFY(fcntl(fd, F_GETFD) >= 0);
    ::close(fd);
    QCOMPARE(entries(), QStringList{"out.txt"});
}

void TestLineFile::outputDescriptorStreams()
{
    // 7000 lines of 10 bytes: the first 64 KiB go out while the file is still
    // being written; a run stopped then (the LineFile destroyed unclosed)
    // leaves exactly those, and drops the rest.
    const int fd =
        ::open(QFile::encodeName(at("out.txt")).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    QVERIFY(fd >= 0);
    {
        LineFile f;
        AssignOutputDescriptor(f, fd);
        OpenForWriting(f);
        for (int i = 0; i < 7000; ++i)
            WriteLine(f, {"12345678"});
        // 64 KiB hold 6553 whole lines of 10 bytes, 65530 bytes in all. The next line would need
        // 10 bytes where 6 are left, so it is kept for the next block and not split.
        QCOMPARE(QFileInfo(at("out.txt")).size(), 6553 * 10);
    }
    ::close(fd);
    // The other 447 lines were still in the buffer when the LineFile was destroyed and must not be
    // written then.
    QCOMPARE(contents(at("out.txt")), QByteArray("12345678\r\n").repeated(6553));
}

void TestLineFile::outputDescriptorRefused_data()
{
    QTest::addColumn<Steps>("steps");
    // The descriptor is checked when the file is opened: EBADF comes from OpenForWriting, before a
    // line is written.
    QTest::newRow("opening for writing") << Steps([](LineFile &f) { OpenForWriting(f); });
    QTest::newRow("opening for reading") << Steps([](LineFile &f) { OpenForReading(f); });
}

void TestLineFile::outputDescriptorRefused()
{
    // A descriptor open for reading only is not an output, and no
    // descriptor target is ever read.
    QFETCH(Steps, steps);
    putFile(at("in.txt"), "x\r\n");
    const int fd = ::open(QFile::encodeName(at("in.txt")).constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    LineFile f;
    AssignOutputDescriptor(f, fd);
    const auto failure = failureOf([&] { steps(f); });
    ::close(fd);
    QVERIFY(failure);
    QCOMPARE(failure->code(), EBADF);
    QCOMPARE(f.mode(), LineFile::Mode::Closed);
    QCOMPARE(contents(at("in.txt")), QByteArray("x\r\n"));
}

// A listing stopped part-way (its LineFile going away open) still lets go of
// the printer; a closed or reassigned file abandons nothing more.
void TestLineFile::printerFileLeftOpenAbandonsItsJob()
{
    RecordingPrinter printer;
    {
        // Goes out of scope while still open, and its destructor has to abandon the job.
        LineFile f;
        AssignPrinterFile(f, printer);
        OpenForWriting(f);
        WriteLine(f, {"a"});
    }
    QCOMPARE(printer.events, (QByteArrayList{"begin", "line a", "abandon"}));

    printer.events.clear();
    {
        LineFile f;
        AssignPrinterFile(f, printer);
        OpenForWriting(f);
        // Assigning over an open file abandons its job first; the job begun after that ends
        // normally.
        AssignPrinterFile(f, printer);
        OpenForWriting(f);
        CloseLineFile(f);
    }
    // No second abandon follows: after the close the destructor has nothing left to let go of.
    QCOMPARE(printer.events, (QByteArrayList{"begin", "abandon", "begin", "end"}));
}

QTEST_APPLESS_MAIN(TestLineFile)
#include "tst_linefile.moc"
