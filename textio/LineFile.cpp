#include "textio/LineFile.h"

#include "textio/DescriptorWriter.h"
#include "textio/DiskReader.h"
#include "textio/DiskWriter.h"
#include "textio/IntegerWord.h"
#include "textio/NumberForms.h"
#include "textio/SystemErrors.h"
#include "threads/OrderedBlocks.h"
#include "threads/Processors.h"

#include <QFile>

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <deque>
#include <vector>

namespace {

constexpr char LF = '\n';
constexpr char CR = '\r';
constexpr int NotANumber = 106;
constexpr qsizetype MaxNumberLength = 32;

// An operation the file is not open for, such as writing a closed file, is
// what the system calls a bad file descriptor.
constexpr int NotOpenForIt = EBADF;

bool isLineByte(char c)
{
    return c == LF || c == CR;
}

bool isBlank(int c)
{
    return c >= 0 && c <= 0x20;
}

// Drops bytes up to and including the next LF, or up to the end of the file.
// The reader ends the file at a Ctrl-Z, so none is ever seen here.
void passLineEnd(DiskReader &reader)
{
    for (;;) {
        const QByteArrayView chunk = reader.available();
        if (chunk.isEmpty())
            return;
        for (qsizetype i = 0; i < chunk.size(); ++i) {
            if (chunk[i] == LF) {
                reader.consume(i + 1);
                return;
            }
        }
        reader.consume(chunk.size());
    }
}

// A line that has grown this long without its end is looked ahead in: one
// that will not end within EInOutError::LineTooLongBytes is refused before
// more of it is read and kept.
constexpr qsizetype LookAheadFrom = 16 * 1024 * 1024;

void refuseEndlessLine(DiskReader &reader, qsizetype kept, bool &lookedAhead)
{
    if (lookedAhead || kept < LookAheadFrom)
        return;
    lookedAhead = true;
    if (!reader.lineEndWithin(EInOutError::LineTooLongBytes - kept + 1))
        throw EInOutError(EInOutError::LineTooLong);
}

// The text of a line up to its line end. A CR that does not start a CR LF
// is dropped.
QByteArray collectLine(DiskReader &reader)
{
    QByteArray text;
    bool lookedAhead = false;
    for (;;) {
        refuseEndlessLine(reader, text.size(), lookedAhead);
        const QByteArrayView chunk = reader.available();
        if (chunk.isEmpty())
            return text;
        qsizetype i = 0;
        while (i < chunk.size() && !isLineByte(chunk[i]))
            ++i;
        if (text.isEmpty())
            text = chunk.first(i).toByteArray(); // a plain copy; append would reserve room to grow
        else
            text.append(chunk.first(i));
        if (i == chunk.size()) {
            reader.consume(i);
            continue;
        }
        if (chunk[i] == LF) {
            reader.consume(i);
            return text;
        }
        // CR: the line ends only if an LF follows, which stays for passLineEnd
        reader.consume(i + 1);
        if (reader.peek() == LF)
            return text;
    }
}

// The text of a line read up to (not including) its LF: every CR is
// dropped, as collectLine drops a CR inside a line and leaves the one of a
// CR LF. Most lines have at most a final CR, and stay a view.
QByteArrayView lineText(QByteArrayView bytes, std::deque<QByteArray> &owned)
{
    if (bytes.endsWith(CR))
        bytes.chop(1);
    // Most lines are a value of a few bytes: a plain loop costs less than a
    // call to memchr.
    const bool innerCr =
        bytes.size() <= 32
            ? std::find(bytes.begin(), bytes.end(), CR) != bytes.end()
            : std::memchr(bytes.data(), CR, static_cast<size_t>(bytes.size())) != nullptr;
    if (!innerCr)
        return bytes;
    QByteArray &text = owned.emplace_back(bytes.toByteArray());
    text.removeIf([](char c) { return c == CR; });
    return text;
}

// The LFs of from … to − 1, 16 bytes at a time: each block gives the mask of
// its LFs at once, where finding them line by line costs a call for each
// line of a few bytes. atLf(position) is called for each in order, until it
// returns false.
template <typename AtLf> void forEachLf(const char *from, const char *to, AtLf &&atLf)
{
    const __m128i lfs = _mm_set1_epi8(LF);
    const char *block = from;
    for (; to - block >= 16; block += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lfs)));
        for (; mask != 0; mask &= mask - 1)
            if (!atLf(block + std::countr_zero(mask)))
                return;
    }
    for (; block != to; ++block)
        if (*block == LF && !atLf(block))
            return;
}

qsizetype countLfs(const char *from, const char *to)
{
    qsizetype count = 0;
    forEachLf(from, to, [&](const char *) {
        ++count;
        return true;
    });
    return count;
}

// Lines taken out of a read, and the bytes they span.
struct TakenLines
{
    qsizetype lines = 0;
    qsizetype bytes = 0;
};

// Takes the first lines of bytes, which ends with an LF, at most `most` of
// them, as lines first, first + 1, …: the bytes are cut into pieces at line
// ends, whose lines are counted, then split and taken, on several threads.
TakenLines takeCompleteLines(QByteArrayView bytes, qsizetype most, qsizetype first,
                             const std::function<void(qsizetype, LineBatch)> &take,
                             const std::function<void(qsizetype, qsizetype)> &inOrder)
{
    constexpr qsizetype PieceBytes = 256 * 1024;
    const auto pieces = static_cast<size_t>(std::min<qsizetype>(
        bytes.size() / PieceBytes + 1, 4 * static_cast<qsizetype>(UsableProcessors())));
    std::vector<qsizetype> bounds(pieces + 1, bytes.size());
    bounds[0] = 0;
    for (size_t k = 1; k < pieces; ++k) {
        const qsizetype from =
            std::max(bounds[k - 1],
                     bytes.size() / static_cast<qsizetype>(pieces) * static_cast<qsizetype>(k));
        const qsizetype lf = bytes.indexOf(LF, from);
        bounds[k] = lf < 0 ? bytes.size() : lf + 1;
    }
    std::vector<qsizetype> starts(pieces + 1, 0);
    RunOrderedBlocks(
        pieces, pieces,
        [&](size_t k, size_t) {
            starts[k + 1] = countLfs(bytes.data() + bounds[k], bytes.data() + bounds[k + 1]);
        },
        [](size_t, size_t) { return true; });
    for (size_t k = 0; k < pieces; ++k)
        starts[k + 1] += starts[k];
    TakenLines taken{std::min(most, starts[pieces]), bytes.size()};
    RunOrderedBlocks(
        pieces, pieces,
        [&](size_t k, size_t) {
            const qsizetype lines = std::min(starts[k + 1], taken.lines) - starts[k];
            if (lines <= 0)
                return;
            std::vector<QByteArrayView> views;
            views.reserve(static_cast<size_t>(lines));
            std::deque<QByteArray> owned;
            const char *at = bytes.data() + bounds[k];
            forEachLf(at, bytes.data() + bounds[k + 1], [&](const char *lf) {
                views.push_back(lineText(QByteArrayView(at, lf - at), owned));
                at = lf + 1;
                return static_cast<qsizetype>(views.size()) < lines;
            });
            take(first + starts[k], LineBatch(views));
            if (starts[k + 1] > taken.lines)
                taken.bytes = at - bytes.data(); // the piece that holds the last line taken
        },
        [&](size_t k, size_t) {
            const qsizetype lines = std::min(starts[k + 1], taken.lines) - starts[k];
            if (inOrder && lines > 0)
                inOrder(first + starts[k], lines);
            return true;
        });
    return taken;
}

// Skips blanks and line ends, then takes at most MaxNumberLength bytes above
// 0x20. Empty at the end of the file.
QByteArray takeWord(DiskReader &reader)
{
    int c = reader.peek();
    while (isBlank(c)) {
        reader.consume(1);
        c = reader.peek();
    }
    QByteArray word;
    while (c > 0x20 && word.size() < MaxNumberLength) {
        word.append(static_cast<char>(c));
        reader.consume(1);
        c = reader.peek();
    }
    return word;
}

// The bytes of a line's items in order, as pieces: texts as they are, an
// integer as its blanks and digits. The digits stay on the stack, as a report
// writes millions of row numbers.
template <typename Sink> void forEachPiece(std::initializer_list<LineItem> items, Sink &&sink)
{
    for (const LineItem &item : items) {
        if (!item.isInteger()) {
            sink(item.text());
            continue;
        }
        std::array<char, IntegerTextCapacity> digits;
        const int length = IntegerDigits(item.value(), digits);
        for (int blanks = item.width() - length; blanks > 0; blanks -= 16)
            sink(QByteArrayView("                ", std::min(blanks, 16)));
        sink(QByteArrayView(digits.data(), length));
    }
}

} // namespace

struct LineFile::State
{
    QByteArray name; // the disk file's name as the file system spells it
    LinePrinter *printer = nullptr;
    int descriptor = -1; // an output descriptor of the program's, when not -1
    FileKinds kinds = FileKinds::AsUsual;
    Mode mode = Mode::Closed;
    int ioCode = 0;
    DiskReader reader;
    DiskWriter writer;
    DescriptorWriter descriptorWriter;

    // Keeps the first failure of an operation: it is the one the user is told about.
    void record(int code)
    {
        if (ioCode == 0)
            ioCode = code;
    }

    State() = default;
    State(const State &) = delete;
    State &operator=(const State &) = delete;
    ~State() { release(); }

    // Bytes for the file being written, to whichever writer it has.
    void write(QByteArrayView bytes)
    {
        record(descriptor >= 0 ? descriptorWriter.write(bytes) : writer.write(bytes));
    }

    // Lets go of whatever is open without completing it.
    void release()
    {
        if (printer != nullptr && mode == Mode::Writing)
            printer->abandonJob();
        reader.close();
        writer.abandon();
        descriptorWriter.abandon();
        mode = Mode::Closed;
    }
};

LineFile::LineFile() : state_(std::make_unique<State>()) {}

LineFile::~LineFile() = default;

LineFile::Mode LineFile::mode() const
{
    return state_->mode;
}

int LineFile::IoErrorCode() const
{
    return state_->ioCode;
}

void AssignLineFile(LineFile &file, const QString &name, FileKinds kinds)
{
    LineFile::State &s = *file.state_;
    s.release();
    s.name = QFile::encodeName(name);
    s.printer = nullptr;
    s.descriptor = -1;
    s.kinds = kinds;
}

void AssignPrinterFile(LineFile &file, LinePrinter &printer)
{
    LineFile::State &s = *file.state_;
    s.release();
    s.name.clear();
    s.printer = &printer;
    s.descriptor = -1;
}

void AssignOutputDescriptor(LineFile &file, int descriptor)
{
    LineFile::State &s = *file.state_;
    s.release();
    s.name.clear();
    s.printer = nullptr;
    s.descriptor = descriptor;
}

void OpenForWriting(LineFile &file)
{
    LineFile::State &s = *file.state_;
    s.release();
    if (s.printer != nullptr) {
        s.printer->beginJob();
        s.mode = LineFile::Mode::Writing;
    } else if (s.descriptor >= 0) {
        if (const int code = s.descriptorWriter.open(s.descriptor); code != 0)
            s.record(code);
        else
            s.mode = LineFile::Mode::Writing;
    } else if (const int code = s.writer.open(s.name, s.kinds == FileKinds::RegularFilesOnly
                                                          ? DiskWriter::Targets::RegularFilesOnly
                                                          : DiskWriter::Targets::AnyFile);
               code != 0) {
        s.record(code);
    } else {
        s.mode = LineFile::Mode::Writing;
    }
    CheckIo(file);
}

void OpenForReading(LineFile &file)
{
    LineFile::State &s = *file.state_;
    s.release();
    if (s.printer != nullptr || s.descriptor >= 0)
        s.record(NotOpenForIt);
    else if (const int code = s.reader.open(s.name, s.kinds == FileKinds::AnyFile
                                                        ? DiskReader::Sources::AnyFile
                                                        : DiskReader::Sources::RegularFilesOnly);
             code != 0)
        s.record(code);
    else
        s.mode = LineFile::Mode::Reading;
    CheckIo(file);
}

void WriteLine(LineFile &file, std::initializer_list<LineItem> items)
{
    LineFile::State &s = *file.state_;
    if (s.mode != LineFile::Mode::Writing) {
        s.record(NotOpenForIt);
    } else if (s.printer != nullptr) {
        QByteArray line;
        forEachPiece(items, [&](QByteArrayView piece) { line += piece; });
        s.printer->printLine(line);
    } else {
        forEachPiece(items, [&](QByteArrayView piece) { s.write(piece); });
        s.write("\r\n");
    }
    CheckIo(file);
}

void WriteFormattedLines(LineFile &file, QByteArrayView lines)
{
    LineFile::State &s = *file.state_;
    if (s.mode != LineFile::Mode::Writing) {
        s.record(NotOpenForIt);
    } else if (s.printer != nullptr) {
        while (!lines.isEmpty()) {
            const qsizetype end = lines.indexOf("\r\n");
            const qsizetype length = end < 0 ? lines.size() : end;
            s.printer->printLine(lines.first(length));
            lines = lines.sliced(std::min(length + 2, lines.size()));
        }
    } else {
        s.write(lines);
    }
    CheckIo(file);
}

QByteArray ReadTextLine(LineFile &file)
{
    LineFile::State &s = *file.state_;
    QByteArray text;
    if (s.mode != LineFile::Mode::Reading) {
        s.record(NotOpenForIt);
    } else {
        text = collectLine(s.reader);
        passLineEnd(s.reader);
        s.record(s.reader.takeError());
    }
    CheckIo(file);
    return text;
}

void ReadTextLines(LineFile &file, qsizetype count,
                   const std::function<void(qsizetype first, LineBatch lines)> &take,
                   const std::function<void(qsizetype first, qsizetype size)> &inOrder)
{
    LineFile::State &s = *file.state_;
    if (s.mode != LineFile::Mode::Reading) {
        s.record(NotOpenForIt);
        CheckIo(file);
    }
    // Many lines come in large reads, each split and taken on several threads
    // while the next is read.
    if (count >= 100000)
        s.reader.readInLargeBlocks(8 * 1024 * 1024);
    QByteArray pending; // the start of a line that runs on past the buffer
    bool inLine = false;
    bool lookedAhead = false; // at pending's line
    qsizetype done = 0;
    // A line across reads, or the last one of the file, taken on this thread.
    auto takePending = [&] {
        std::deque<QByteArray> owned;
        const QByteArrayView line = lineText(pending, owned);
        take(done, LineBatch(&line, 1));
        if (inOrder)
            inOrder(done, 1);
        ++done;
        pending.clear();
        inLine = false;
        lookedAhead = false;
    };
    while (done < count) {
        const QByteArrayView chunk = s.reader.available();
        if (chunk.isEmpty()) {
            if (const int code = s.reader.takeError(); code != 0) {
                s.record(code);
                CheckIo(file);
            }
            if (inLine)
                takePending();
            // Past the end of the file every line is empty.
            constexpr qsizetype EmptyBatch = 65536;
            const std::vector<QByteArrayView> empty(
                static_cast<size_t>(std::min(count - done, EmptyBatch)));
            while (done < count) {
                const qsizetype size = std::min(count - done, EmptyBatch);
                take(done, LineBatch(empty).first(static_cast<size_t>(size)));
                if (inOrder)
                    inOrder(done, size);
                done += size;
            }
            break;
        }
        qsizetype at = 0;
        if (inLine) {
            const qsizetype lf = chunk.indexOf(LF);
            if (lf < 0) {
                pending.append(chunk);
                s.reader.consume(chunk.size());
                refuseEndlessLine(s.reader, pending.size(), lookedAhead);
                continue;
            }
            pending.append(chunk.first(lf));
            takePending();
            at = lf + 1;
        }
        const qsizetype lastLf = chunk.lastIndexOf(LF);
        if (done < count && lastLf >= at) {
            const TakenLines taken = takeCompleteLines(chunk.sliced(at, lastLf + 1 - at),
                                                       count - done, done, take, inOrder);
            done += taken.lines;
            at += taken.bytes;
        }
        if (done < count) {
            // The start of a line whose end a later read brings.
            pending = chunk.sliced(at).toByteArray();
            inLine = !pending.isEmpty();
            at = chunk.size();
        }
        s.reader.consume(at);
    }
    CheckIo(file);
}

QByteArray ReadRemainingBytes(LineFile &file)
{
    LineFile::State &s = *file.state_;
    QByteArray bytes;
    if (s.mode != LineFile::Mode::Reading) {
        s.record(NotOpenForIt);
    } else {
        for (QByteArrayView chunk = s.reader.available(); !chunk.isEmpty();
             chunk = s.reader.available()) {
            bytes.append(chunk);
            s.reader.consume(chunk.size());
        }
        s.record(s.reader.takeError());
    }
    CheckIo(file);
    return bytes;
}

int32_t ReadIntegerLine(LineFile &file)
{
    LineFile::State &s = *file.state_;
    int32_t value = 0;
    if (s.mode != LineFile::Mode::Reading) {
        s.record(NotOpenForIt);
    } else {
        const QByteArray word = takeWord(s.reader);
        passLineEnd(s.reader);
        s.record(s.reader.takeError());
        if (!word.isEmpty()) {
            const std::optional<int32_t> number = IntegerOfWord(word);
            if (number)
                value = *number;
            else
                s.record(NotANumber);
        }
    }
    CheckIo(file);
    return value;
}

void CloseLineFile(LineFile &file)
{
    LineFile::State &s = *file.state_;
    const LineFile::Mode mode = s.mode;
    s.mode = LineFile::Mode::Closed;
    if (mode == LineFile::Mode::Closed)
        s.record(NotOpenForIt);
    else if (s.printer != nullptr)
        s.printer->endJob();
    else if (mode == LineFile::Mode::Reading)
        s.record(s.reader.close());
    else if (s.descriptor >= 0)
        s.record(s.descriptorWriter.commit());
    else
        s.record(s.writer.commit());
    CheckIo(file);
}

void CheckIo(LineFile &file)
{
    LineFile::State &s = *file.state_;
    if (s.ioCode == 0)
        return;
    const int code = s.ioCode;
    s.ioCode = 0;
    throw EInOutError(code);
}
