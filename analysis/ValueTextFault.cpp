#include "analysis/ValueTextFault.h"

#include "analysis/TextToReal.h"
#include "sheets/HalfWidthDigits.h"
#include "textio/Cp932.h"

#include <algorithm>

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The text without the blanks TextToReal skips on either side.
QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && text.front() == ' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    return text;
}

// A reader of a trimmed text, one form after another.
class Reader
{
public:
    explicit Reader(QByteArrayView text) : text_(text) {}

    bool atEnd() const { return at_ == text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[at_]; }
    bool take(char c)
    {
        if (atEnd() || text_[at_] != c)
            return false;
        ++at_;
        return true;
    }
    void takeSign()
    {
        if (!take('+'))
            take('-');
    }
    qsizetype takeDigits()
    {
        const qsizetype from = at_;
        while (!atEnd() && isDigit(text_[at_]))
            ++at_;
        return at_ - from;
    }
    // An exponent letter, its sign and digits, if there.
    void takeExponent()
    {
        if (take('E') || take('e')) {
            takeSign();
            takeDigits();
        }
    }

private:
    QByteArrayView text_;
    qsizetype at_ = 0;
};

// The number form TextToReal reads, whatever the size of its exponent.
//   "1E6000" → true   "-.5" → true   "e5" → false
bool hasNumberForm(QByteArrayView text, char decimalMark)
{
    Reader reader(trimmed(text));
    reader.takeSign();
    const bool digits = reader.takeDigits() > 0;
    const bool mark = reader.take(decimalMark);
    reader.takeDigits();
    if (!digits && !mark)
        return false;
    reader.takeExponent();
    return reader.atEnd();
}

// The separator of digits grouped in threes ("1,234", "12.345.678,5" with
// mark ','), or 0: one to three digits, then groups of a separator and
// three digits, then a fraction and an exponent as a number has them.
char thousandsSeparatorOf(QByteArrayView text, char decimalMark)
{
    Reader reader(trimmed(text));
    reader.takeSign();
    const qsizetype lead = reader.takeDigits();
    const char separator = reader.peek();
    if (lead < 1 || lead > 3 || separator == decimalMark ||
        (separator != ',' && separator != '.' && separator != '\''))
        return 0;
    int groups = 0;
    while (reader.take(separator)) {
        if (reader.takeDigits() != 3)
            return 0;
        ++groups;
    }
    if (reader.take(decimalMark))
        reader.takeDigits();
    reader.takeExponent();
    return groups > 0 && reader.atEnd() ? separator : 0;
}

// A tab, or the full-width blank (CP932 0x81 0x40) as a character.
bool hasWideBlank(QByteArrayView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\t')
            return true;
        if ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)) {
            if (byte == 0x81 && i + 1 < text.size() && text[i + 1] == '\x40')
                return true;
            ++i;
        }
    }
    return false;
}

// The one other point ('.' or ',') that, read as the decimal mark, makes
// the text a number; or 0.
char otherDecimalMarkOf(QByteArrayView text, char decimalMark)
{
    for (const char other : {'.', ','}) {
        if (other == decimalMark || std::count(text.begin(), text.end(), other) != 1)
            continue;
        QByteArray marked = text.toByteArray();
        marked.replace(other, decimalMark);
        if (IsNumberText(marked, decimalMark))
            return other;
    }
    return 0;
}

bool isNumberWithoutInnerBlanks(QByteArrayView text, char decimalMark)
{
    const QByteArrayView inner = trimmed(text);
    if (!inner.contains(' '))
        return false;
    QByteArray joined = inner.toByteArray();
    joined.replace(" ", "");
    return IsNumberText(joined, decimalMark);
}

// The texts give the user's own mark in place of the "%1" and the other
// point in place of the "%2".
QByteArray withMarks(const char *utf8, char mark, char other)
{
    QByteArray text = Cp932(utf8);
    text.replace("%1", QByteArray(1, mark));
    text.replace("%2", QByteArray(1, other));
    return text;
}

} // namespace

std::optional<ValueTextFault> FaultOfValueText(QByteArrayView text, char decimalMark)
{
    if (IsNumberText(text, decimalMark))
        return std::nullopt;
    if (text.isEmpty())
        return ValueTextFault::Empty;
    if (std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; }))
        return ValueTextFault::Blank;
    if (const QByteArray fullWidth = FullWidthDigitsOf(text); !fullWidth.isEmpty()) {
        const bool signsOnly =
            std::all_of(fullWidth.begin(), fullWidth.end(), [](char c) { return c == '-'; });
        return signsOnly ? ValueTextFault::FullWidthMinus : ValueTextFault::FullWidth;
    }
    if (hasWideBlank(text))
        return ValueTextFault::WideBlank;
    if (thousandsSeparatorOf(text, decimalMark))
        return ValueTextFault::ThousandsSeparator;
    if (otherDecimalMarkOf(text, decimalMark))
        return ValueTextFault::OtherDecimalMark;
    if (isNumberWithoutInnerBlanks(text, decimalMark))
        return ValueTextFault::InnerBlank;
    if (hasNumberForm(text, decimalMark))
        return ValueTextFault::OutOfRange;
    return ValueTextFault::NotANumber;
}

QByteArray ValueTextFaultText(ValueTextFault fault, char decimalMark)
{
    const char other = decimalMark == ',' ? '.' : ',';
    switch (fault) {
    case ValueTextFault::Empty:
        return Cp932("値が空です。\n計算には数値が要ります。");
    case ValueTextFault::Blank:
        return Cp932("空白だけの値です。\n計算には数値が要ります。");
    case ValueTextFault::FullWidth:
        return Cp932("全角の数字・符号・小数点は数値として読めません。\n"
                     "右クリックの「数字を半角に直す」で半角にできます。");
    case ValueTextFault::FullWidthMinus:
        return Cp932("全角のマイナス「－」は符号として読めません。\n"
                     "半角の「-」を使うか、右クリックの「数字を半角に直す」で直せます。");
    case ValueTextFault::WideBlank:
        return Cp932("タブや全角の空白は読めません。\n読み飛ばすのは半角の空白だけです。");
    case ValueTextFault::ThousandsSeparator:
        return withMarks("桁区切り（1%2234 の「%2」など）は読めません。\n"
                         "1234%15 のように区切らずに書いてください。",
                         decimalMark, other);
    case ValueTextFault::OtherDecimalMark:
        return withMarks("小数点は「%1」です。\n「%2」は小数点として読めません。", decimalMark,
                         other);
    case ValueTextFault::InnerBlank:
        return Cp932("数の途中に空白があります。");
    case ValueTextFault::OutOfRange:
        return Cp932("桁や指数が大きすぎて扱えない数です。");
    case ValueTextFault::NotANumber:
        break;
    }
    return Cp932("数値として読めません。");
}
