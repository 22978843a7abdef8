#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// Why 計算 refuses a value text: what a sheet tells the user over a cell that
// TextToReal would not take, looked at one cell at a time. The first that
// fits, in this order:
enum class ValueTextFault {
    Empty,              // ""
    Blank,              // " ", the text of an inserted row
    FullWidth,          // "１２．５": full-width digits or points (HalfWidthDigits)
    FullWidthMinus,     // "－3", "−3" (U+2212): a full-width sign, ASCII digits
    WideBlank,          // a tab or a full-width blank, which are not skipped
    ThousandsSeparator, // "1,234", "12,345.6" (mark ','; "1.234")
    OtherDecimalMark,   // "1,5" where the mark is '.', "1.5" where it is ','
    InnerBlank,         // "1 000", "- 3"
    OutOfRange,         // "1E4933", "1E6000": the number form, too large to hold
    NotANumber,         // "abc", "1.2.3", "0x1F", "INF"
};

// The fault of a text with the decimal mark, or nothing when TextToReal
// takes it.
//   ("12.5", '.') → nothing   ("", '.') → Empty   ("１２．５", '.') → FullWidth
//   ("1,5", '.') → OtherDecimalMark   ("1,5", ',') → nothing
std::optional<ValueTextFault> FaultOfValueText(QByteArrayView text, char decimalMark);

// The fault told in Japanese (CP932) for a tooltip: one or two sentences,
// each on a line of its own.
//   (OtherDecimalMark, '.') → "小数点は「.」です。\n「,」は小数点として読めません。"
QByteArray ValueTextFaultText(ValueTextFault fault, char decimalMark);
