#include "textio/Cp932.h"
#include "textio/ErrorBoxText.h"
#include "textio/IoCodeOfErrno.h"
#include "textio/SystemErrors.h"

#include <QTest>

#include <cerrno>
#include <new>
#include <stdexcept>

// The messages the user reads in the error box, byte for byte.
class TestSystemErrors : public QObject
{
    Q_OBJECT

private slots:
    void ioMessages_data();
    void ioMessages();
    void errnoMessages_data();
    void errnoMessages();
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
    QTest::newRow("32 sharing violation") << 32 << Cp932("I/O エラー (32)");
    QTest::newRow("21 directory") << 21 << Cp932("I/O エラー (21)");
    QTest::newRow("1 lowest other") << 1 << Cp932("I/O エラー (1)");
    // A system error number that is a table code without its meaning.
    QTest::newRow("-5 failing disk") << -5 << Cp932("I/O エラー (5)");
    QTest::newRow("-106 another 106") << -106 << Cp932("I/O エラー (106)");
    QTest::newRow("not a regular file")
        << int(EInOutError::NotARegularFile)
        << Cp932("通常のファイルではありません（フォルダ、デバイス、パイプは扱えません）");
    QTest::newRow("file in use") << int(EInOutError::FileInUse)
                                 << Cp932("ほかのプログラムがこのファイルに書き込み中です");
}

// What a failed system call on a file shows, by its errno: the table's words
// for what it means, and the generic message with the system's own number
// for anything else, also where that number is one of the table's codes.
void TestSystemErrors::errnoMessages_data()
{
    QTest::addColumn<int>("errnoValue");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("ENOENT") << ENOENT << Cp932("ファイルが見つかりません");
    QTest::newRow("ENOTDIR") << ENOTDIR << Cp932("ファイル名の指定が間違っています");
    QTest::newRow("EMFILE") << EMFILE << Cp932("オープンしたファイルが多すぎます");
    QTest::newRow("ENFILE") << ENFILE << Cp932("オープンしたファイルが多すぎます");
    QTest::newRow("EACCES") << EACCES << Cp932("ファイルへのアクセスが拒否されました");
    QTest::newRow("EPERM") << EPERM << Cp932("ファイルへのアクセスが拒否されました");
    QTest::newRow("EIO (5)") << EIO << Cp932("I/O エラー (5)");
    QTest::newRow("EINTR (4)") << EINTR << Cp932("I/O エラー (4)");
    QTest::newRow("ESRCH (3)") << ESRCH << Cp932("I/O エラー (3)");
    QTest::newRow("EISCONN (106)") << EISCONN << Cp932("I/O エラー (106)");
    QTest::newRow("ENOSPC (28)") << ENOSPC << Cp932("I/O エラー (28)");
    QTest::newRow("ENXIO (6)") << ENXIO << Cp932("I/O エラー (6)");
}

void TestSystemErrors::errnoMessages()
{
    QFETCH(int, errnoValue);
    QFETCH(QByteArray, message);
    QCOMPARE(EInOutError(IoCodeOfErrno(errnoValue)).message(), message);
}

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
    QTest::newRow("out of memory in a load")
        << ErrorBoxText(EOutOfMemory(EOutOfMemory::During::Load))
        << Cp932("メモリが足りません。データファイルではないのかもしれません.");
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
