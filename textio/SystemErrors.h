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

// A failed file step; code is the I/O error code (2, 3, 4, 5, 106 or another).
class EInOutError : public ESystemError
{
public:
    explicit EInOutError(int code);
    int code() const noexcept { return code_; }

    // 2 → "ファイルが見つかりません", 32 → "I/O エラー (32)".
    static QByteArray messageFor(int code);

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
