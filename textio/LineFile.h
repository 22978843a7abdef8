#pragma once

#include "textio/LinePrinter.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>

// The line-oriented text file layer through which every report, data file
// and printed listing goes. Lines are CP932 bytes moved unchanged; a disk
// line ends with CR LF. Every operation ends with CheckIo: a failure raises
// EInOutError (codes 2, 3, 4, 5, 106, or the system's own errno).
//
// A disk file opened for writing is written to a temporary file beside its
// target; only a successful CloseLineFile puts it in the target's place (or,
// where no new file can stand in for the target, the target is rewritten
// behind a copy of its old contents: see DiskWriter). A LineFile destroyed
// before that (an action stopped by a failure) leaves the target as it was.
// Two programs writing one file write it one after the other (a lock from
// OpenForWriting to CloseLineFile), or the second fails at its open with
// EInOutError::FileInUse after a few seconds. A disk file is read only when
// it is a regular file: a folder, a device or a pipe fails to open at once
// with EInOutError::NotARegularFile.
// A printer file destroyed open
// abandons its job (LinePrinter::abandonJob), so a stopped listing never
// keeps the printer busy.

class LineFile;

// One item of a WriteLine: a text, or an integer with a field width.
//   WriteLine(f, {"ab", LineItem(-5, 4)}) writes "ab  -5\r\n".
class LineItem
{
public:
    LineItem(QByteArrayView text) : text_(text) {}
    LineItem(const char *text) : text_(text) {}
    LineItem(const QByteArray &text) : text_(text) {}
    LineItem(int32_t value, int width = 0) : isInteger_(true), value_(value), width_(width) {}

    bool isInteger() const { return isInteger_; }
    QByteArrayView text() const { return text_; }
    int32_t value() const { return value_; }
    int width() const { return width_; }

private:
    QByteArrayView text_;
    bool isInteger_ = false;
    int32_t value_ = 0;
    int width_ = 0;
};

// What a disk file's name may stand for besides a regular file. As usual a
// file is read only when it is a regular file (a pipe with no writer would
// block, /dev/zero never end: either fails to open at once with
// EInOutError::NotARegularFile), and written when a direct open writes it (a
// device such as /dev/full, a pipe with a reader). RegularFilesOnly refuses
// the others for writing too; AnyFile reads them too, without waiting at the
// open (a test's pipe that cuts the reads short).
enum class FileKinds { AsUsual, RegularFilesOnly, AnyFile };

// Binding: never fails.
void AssignLineFile(LineFile &file, const QString &name, FileKinds kinds = FileKinds::AsUsual);
void AssignPrinterFile(LineFile &file, LinePrinter &printer);
// An output descriptor the program already has, such as standard output, for
// writing only. Lines go out in order as a buffer of 64 KiB fills, so a run
// stopped by a failure may have written its first lines there (a pipe takes
// nothing back); CloseLineFile writes the rest. The descriptor stays open. One
// not open for writing fails to open with EBADF (9).
void AssignOutputDescriptor(LineFile &file, int descriptor);

void OpenForWriting(LineFile &file);
void OpenForReading(LineFile &file);
void WriteLine(LineFile &file, std::initializer_list<LineItem> items = {});
// Lines already formatted, each with its CR LF, appended as they are: the
// bytes WriteLine would have written for them one by one. On the printer
// each line is printed without its CR LF.
//   WriteFormattedLines(f, "a\r\nb\r\n") → as WriteLine(f, {"a"}); WriteLine(f, {"b"})
void WriteFormattedLines(LineFile &file, QByteArrayView lines);
// The rest of the current line; empty texts past the end of the file.
QByteArray ReadTextLine(LineFile &file);
// count lines, each as ReadTextLine would give it, handed on in batches:
// take(first, lines) gets lines first … first + size − 1 (counted from 0),
// as views that stay valid until take returns. Batches of a large read are
// taken on several threads at once, each a range of its own; every line
// before a later read is taken before that read. A read failure raises its
// EInOutError once the lines before the failing one are taken.
// When inOrder is given, it runs on the calling thread for each batch once
// its take has returned, batch after batch in the order of the lines, with
// the batch's first line and size: what take made of a batch can be written
// out in order while later batches are still being taken.
//   "a\r\nb\rc\r\n" ReadTextLines(f, 3, …) → lines "a", "bc", ""
using LineBatch = std::span<const QByteArrayView>;
void ReadTextLines(LineFile &file, qsizetype count,
                   const std::function<void(qsizetype first, LineBatch lines)> &take,
                   const std::function<void(qsizetype first, qsizetype size)> &inOrder = {});
// The rest of the file's bytes as they are, line ends included, up to the
// end of the file (which a Ctrl-Z is, as for every read); empty at the end.
//   "a\r\nb\x1A c" after ReadTextLine → "b"
QByteArray ReadRemainingBytes(LineFile &file);
// The next integer (decimal or $/x/0x hexadecimal), skipping blanks and line
// ends; 0 at the end of the file; 106 for anything else.
int32_t ReadIntegerLine(LineFile &file);
void CloseLineFile(LineFile &file);

// Raises EInOutError for the file's pending code and clears it.
void CheckIo(LineFile &file);

class LineFile
{
public:
    LineFile();
    ~LineFile();
    LineFile(const LineFile &) = delete;
    LineFile &operator=(const LineFile &) = delete;

    enum class Mode { Closed, Reading, Writing };
    Mode mode() const;
    // The pending I/O error code, 0 when there is none.
    int IoErrorCode() const;

    struct State;

private:
    std::unique_ptr<State> state_;

    friend void AssignLineFile(LineFile &, const QString &, FileKinds);
    friend void AssignPrinterFile(LineFile &, LinePrinter &);
    friend void AssignOutputDescriptor(LineFile &, int);
    friend void OpenForWriting(LineFile &);
    friend void OpenForReading(LineFile &);
    friend void WriteLine(LineFile &, std::initializer_list<LineItem>);
    friend void WriteFormattedLines(LineFile &, QByteArrayView);
    friend QByteArray ReadTextLine(LineFile &);
    friend void ReadTextLines(LineFile &, qsizetype,
                              const std::function<void(qsizetype, LineBatch)> &,
                              const std::function<void(qsizetype, qsizetype)> &);
    friend QByteArray ReadRemainingBytes(LineFile &);
    friend int32_t ReadIntegerLine(LineFile &);
    friend void CloseLineFile(LineFile &);
    friend void CheckIo(LineFile &);
};
