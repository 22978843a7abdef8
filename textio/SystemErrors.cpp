/*
 * Builds the CP932 message of each failure while it is being constructed: the constructors put
 * fixed words and the caller's numbers or text together and hand the finished bytes to
 * ESystemError, which keeps them. File failures choose their words by code, and the code stays
 * readable beside the message.
 */
#include "textio/SystemErrors.h"

#include "textio/FixedCp932.h"

// The text goes in unconverted, so it must already be CP932; it is copied, so the view may end
// with the call.
EConvertError::EConvertError(QByteArrayView text)
    : ESystemError("'" + text.toByteArray() + Cp932("' は浮動小数点数ではありません"))
{
}

QByteArray EInOutError::messageFor(int code)
{
    switch (code) {
    case 2:
        return Cp932("ファイルが見つかりません");
    case 3:
        return Cp932("ファイル名の指定が間違っています");
    case 4:
        return Cp932("オープンしたファイルが多すぎます");
    case 5:
        return Cp932("ファイルへのアクセスが拒否されました");
    case 106:
        return Cp932("入力値が数値ではありません");
    case NotARegularFile:
        return Cp932("通常のファイルではありません（フォルダ、デバイス、パイプは扱えません）");
    case FileInUse:
        return Cp932("ほかのプログラムがこのファイルに書き込み中です");
    case LineTooLong:
        return Cp932("データファイルではありません（") + QByteArray::number(LineTooLongBytes) +
               Cp932(" バイトより長い行があります）");
    default:
        // A negated system number is shown as the system gave it.
        return Cp932("I/O エラー (") + QByteArray::number(code < 0 ? -code : code) + ")";
    }
}

// False for 1001 to 1003 too, although messageFor has words for them.
bool EInOutError::HasTableMessage(int code)
{
    return (code >= 2 && code <= 5) || code == 106;
}

EInOutError::EInOutError(int code) : ESystemError(messageFor(code)), code_(code) {}

EInvalidOp::EInvalidOp() : ESystemError(Cp932("不正な浮動小数点数演算命令")) {}

EZeroDivide::EZeroDivide() : ESystemError(Cp932("0 による浮動小数点数除算")) {}

EOverflow::EOverflow() : ESystemError(Cp932("浮動小数点数のオーバーフロー")) {}

ETooManyRows::ETooManyRows(long long requested, int limit)
    : ESystemError(Cp932("行数が多すぎます: ") + QByteArray::number(requested) +
                   Cp932(" 行は扱えません (上限 ") + QByteArray::number(limit) + Cp932(" 行)"))
{
}

EOutOfMemory::EOutOfMemory(During during)
    : ESystemError(during == During::Load
                       ? Cp932("メモリが足りません。データファイルではないのかもしれません")
                       : Cp932("メモリが足りません"))
{
}

// Pads to four digits but never cuts: 0xE9 gives "U+00E9", 0x1F600 gives "U+1F600".
static QByteArray describeCharacter(char32_t c)
{
    return "U+" + QByteArray::number(static_cast<unsigned>(c), 16).toUpper().rightJustified(4, '0');
}

EEncodingError::EEncodingError(char32_t character)
    : ESystemError(Cp932("Shift_JIS で表せない文字があります: ") + describeCharacter(character)),
      character_(character)
{
}
