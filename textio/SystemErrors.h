#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <exception>

// The failures of the calculator. Each carries its message as CP932 bytes,
// exactly as the user sees it (the error box adds its own "." rule).
class ESystemError : public std::exception
{
public:
    explicit ESystemError(QByteArray cp932Message) : message_(std::move(cp932Message)) {}
    const QByteArray &message() const noexcept { return message_; }
    const char *what() const noexcept override { return message_.constData(); }

private:
    QByteArray message_;
};

// A value text that is not a number: "'abc' は浮動小数点数ではありません".
class EConvertError : public ESystemError
{
public:
    explicit EConvertError(QByteArrayView text);
};

// A failed file step; code is the I/O error code: 2, 3, 4, 5 or 106 with the
// table's meaning, a system error number of any other value, a system error
// number negated where it equals a table code without its meaning (see
// IoCodeOfErrno), or one of the calculator's own codes below.
class EInOutError : public ESystemError
{
public:
    // A folder, a device or a pipe where only a regular file will do: reading
    // one could block for ever (a pipe with no writer) or never end (/dev/zero).
    static constexpr int NotARegularFile = 1001;
    // Another program holds the file's write lock for longer than a save waits.
    static constexpr int FileInUse = 1002;
    // A line longer than LineTooLongBytes, as no data file holds one (a name
    // or a value longer than a line edit can take), such as gigabytes of
    // NUL bytes.
    static constexpr int LineTooLong = 1003;
    static constexpr qsizetype LineTooLongBytes = 2147483647;

    explicit EInOutError(int code);
    int code() const noexcept { return code_; }

    // 2 → "ファイルが見つかりません", 32 → "I/O エラー (32)", −5 → "I/O エラー (5)",
    // NotARegularFile → "通常のファイルではありません（フォルダ、デバイス、パイプは扱えません）",
    // FileInUse → "ほかのプログラムがこのファイルに書き込み中です",
    // LineTooLong → "データファイルではありません（2147483647 バイトより長い行があります）".
    static QByteArray messageFor(int code);
    // Whether the code has words of its own in the table: 2, 3, 4, 5, 106.
    static bool HasTableMessage(int code);

private:
    int code_;
};

// 0/0, or a NaN result: "不正な浮動小数点数演算命令".
class EInvalidOp : public ESystemError
{
public:
    EInvalidOp();
};

// A non-zero number over zero: "0 による浮動小数点数除算".
class EZeroDivide : public ESystemError
{
public:
    EZeroDivide();
};

// An infinite result from finite operands: "浮動小数点数のオーバーフロー".
class EOverflow : public ESystemError
{
public:
    EOverflow();
};

// An operation that would give a sheet more rows than it can hold.
class ETooManyRows : public ESystemError
{
public:
    ETooManyRows(long long requested, int limit);
};

// An allocation that failed, said in words: "メモリが足りません"; while a
// data file was read, "メモリが足りません。データファイルではないのかもしれません",
// as a file that is none (a device, gigabytes of NUL bytes) reads as one
// endless line.
class EOutOfMemory : public ESystemError
{
public:
    enum class During { Action, Load };
    explicit EOutOfMemory(During during = During::Action);
};

// A character typed or shown that CP932 cannot hold.
class EEncodingError : public ESystemError
{
public:
    explicit EEncodingError(char32_t character);
    char32_t character() const noexcept { return character_; }

private:
    char32_t character_;
};
