/*
 * Compares error messages with their expected CP932 bytes. The I/O rows hold a code, and their
 * test builds the error from it; the failure rows hold messages already made while the table is
 * filled, so their test only compares two byte arrays. Expected texts are written in UTF-8 and
 * pass through Cp932(), so these tests also depend on that conversion.
 */
#include "textio/Cp932.h"
#include "textio/ErrorBoxText.h"
#include "textio/SystemErrors.h"

#include <QTest>

#include <new>
#include <stdexcept>

// The messages the user reads in the error box, byte for byte.
class TestSystemErrors : public QObject
{
    Q_OBJECT

private slots:
    void ioMessages_data();
    void ioMessages();
    void failureMessages_data();
    void failureMessages();
};

void TestSystemErrors::ioMessages_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("2 missing file") << 2 << Cp932("ファイルが見つかりません");
    QTest::newRow("3 wrong path") << 3 << Cp932("ファイル名の指定が間違っています");
    QTest::newRow("4 too many files") << 4 << Cp932("オープンしたファイルが多すぎます");
    QTest::newRow("5 access denied") << 5 << Cp932("ファイルへのアクセスが拒否されました");
    QTest::newRow("106 not a number") << 106 << Cp932("入力値が数値ではありません");
    // A code without a text of its own gets the general form with its number in brackets, as do 21
    // and 1 below.
    QTest::newRow("32 sharing violation") << 32 << Cp932("I/O エラー (32)");
    QTest::newRow("21 directory") << 21 << Cp932("I/O エラー (21)");
    QTest::newRow("1 lowest other") << 1 << Cp932("I/O エラー (1)");
}

// The static lookup and the three accessors of an error object must agree. what() is a C string,
// so the comparison also shows that the message is not cut at a zero byte.
void TestSystemErrors::ioMessages()
{
    QFETCH(int, code);
    QFETCH(QByteArray, message);
    QCOMPARE(EInOutError::messageFor(code), message);
    const EInOutError error(code);
    QCOMPARE(error.code(), code);
    QCOMPARE(error.message(), message);
    QCOMPARE(QByteArray(error.what()), message);
}

void TestSystemErrors::failureMessages_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("invalid operation")
        << EInvalidOp().message() << Cp932("不正な浮動小数点数演算命令");
    QTest::newRow("zero divide") << EZeroDivide().message() << Cp932("0 による浮動小数点数除算");
    QTest::newRow("overflow") << EOverflow().message() << Cp932("浮動小数点数のオーバーフロー");
    // The message quotes the value as it was given, so the user sees which input was refused.
    QTest::newRow("not a number") << EConvertError("abc").message()
                                  << Cp932("'abc' は浮動小数点数ではありません");
    // The value text is the user's own CP932 bytes, quoted unchanged.
    QTest::newRow("double-byte value")
        << EConvertError(Cp932("１２")).message() << Cp932("'１２' は浮動小数点数ではありません");
    QTest::newRow("empty value") << EConvertError("").message()
                                 << Cp932("'' は浮動小数点数ではありません");
    // An allocation that failed, as the error box shows it.
    QTest::newRow("out of memory")
        << ErrorBoxText(std::bad_alloc()) << Cp932("メモリが足りません.");
    // The same kind of failure during a load has a longer text, which adds that the file may not
    // be a data file.
    QTest::newRow("out of memory in a load")
        << ErrorBoxText(EOutOfMemory(EOutOfMemory::During::Load))
        << Cp932("メモリが足りません。データファイルではないのかもしれません.");
    // Other exceptions show their what() text, and the box adds the full stop: "no such row"
    // becomes "no such row.".
    QTest::newRow("another failure")
        << ErrorBoxText(std::out_of_range("no such row")) << QByteArray("no such row.");
}

void TestSystemErrors::failureMessages()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, expected);
    QCOMPARE(message, expected);
}

QTEST_APPLESS_MAIN(TestSystemErrors)
#include "tst_systemerrors.moc"
