/*
 * Builds the texts of a random run by weighted draws: small pools of odd words and characters are
 * mixed with plain numbers, then joined into typed texts, clipboard columns and whole data files.
 * Every choice comes from random_, so one draw more or less changes what all later draws give for
 * the same seed. The pools are UTF-8 and the typed and pasted texts QStrings, while the file
 * functions return bytes, some of them put in without passing through ToCp932.
 */
#include "RandomTexts.h"

#include "textio/Cp932.h"

#include <QStringList>

#include <iterator>

namespace {

const char *const NumberForms[] = {"0",
                                   "7",
                                   "-3",
                                   "12.5",
                                   "+.5",
                                   "1.",
                                   "1e3",
                                   "-2E-2",
                                   " 4 ",
                                   "0.001",
                                   "100000",
                                   "3.14159",
                                   "1e308",
                                   "1e-4000",
                                   "-0",
                                   "00012",
                                   "9.99999999999999999999"};
const char *const Words[] = {"abc", "1.2.3", "--1", "1e", "e5",    "0x10", "inf", "nan",
                             "1,5", ".",     "-",   "+",  "1 2",   "１２", "12a", "\\",
                             "~",   "'",     "\"",  "#",  "<tag>", "%s"};
// Characters CP932 holds, half-width kana and NEC's additions among them.
const char *const Cp932Pieces[] = {"身長", "体重", "ｱｲｳ", "①", "Ⅰ",  "～", "￥", "∥",
                                   "－",   "¬",    "Ω",   "Я", "　", "ー", "髙", "変数"};
// Characters it cannot hold.
const char *const Outside[] = {"é", "😀", "〜", "—", "€", "\u0301", "\uFEFF", "𠮷", "¥", "ß"};
const char *const Controls[] = {"\t", "\r", "\n", "\r\n", "\x1a", "\x7f", "\x1b"};

// Takes the pool as an array so that N follows its contents; each entry is equally likely.
template <typename T, size_t N> const char *pick(QRandomGenerator &random, T (&pool)[N])
{
    return pool[random.bounded(static_cast<int>(N))];
}

} // namespace

QString RandomTexts::Number()
{
    // 60 times in 100: a whole part from -1000 to 999, a point, and 0 to 99 without padding, so a
    // drawn 5 gives "12.5" and not "12.05".
    if (percent(60))
        return QString::number(below(2000) - 1000) + u'.' + QString::number(below(100));
    return QString::fromUtf8(pick(random_, NumberForms));
}

QString RandomTexts::word()
{
    // One in five an odd word, one in five a CP932 piece, otherwise a number.
    switch (below(5)) {
    case 0:
        return QString::fromUtf8(pick(random_, Words));
    case 1:
        return QString::fromUtf8(pick(random_, Cp932Pieces));
    default:
        return Number();
    }
}

QString RandomTexts::Typed()
{
    // The draws 9 to 19 fall to the default, so 11 texts in 20 are numbers.
    switch (below(20)) {
    case 0:
    case 1:
        return QString::fromUtf8(pick(random_, Words));
    case 2:
    case 3:
        return QString::fromUtf8(pick(random_, Cp932Pieces));
    case 4:
        return word() + QString::fromUtf8(pick(random_, Outside));
    case 5:
        return QString::fromUtf8(pick(random_, Outside)) + word();
    case 6:
        return word() + QString::fromUtf8(pick(random_, Controls)) + word();
    case 7:
        return QStringLiteral(" ");
    case 8:
        return QString(below(40) + 1, u'9');
    default:
        return Number();
    }
}

QString RandomTexts::longLine(bool millions)
{
    // Around the lengths where texts are shown cut or boxes stand in for
    // them, and a few million characters now and then.
    static const int Lengths[] = {300, 4000, 4001, 32768, 70000, 100000, 100001, 150000, 2000000};
    const int last = static_cast<int>(std::size(Lengths)) - 1;
    // below(last) leaves out the last entry, so 2000000 comes up only with millions set, and then
    // one time in ten.
    const int length = Lengths[millions && percent(10) ? last : below(last)];
    const QString piece = percent(50) ? QStringLiteral("1234567890") : QStringLiteral("身長体重");
    QString line;
    line.reserve(length + piece.size());
    while (line.size() < length)
        line += piece;
    // The loop adds whole pieces and may overshoot: 4001 digits are reached as 4010 and cut back.
    line.truncate(length);
    return line;
}

QString RandomTexts::Committed()
{
    // An input method commits what was typed, never millions at once.
    return percent(15) ? longLine(false) : Typed();
}

QString RandomTexts::lineEnd()
{
    static const char *const Ends[] = {"\r\n", "\n", "\r"};
    return QString::fromLatin1(Ends[below(3)]);
}

QString RandomTexts::Clipboard()
{
    switch (below(16)) {
    case 0:
        return QString();
    case 1:
        return lineEnd() + (percent(50) ? lineEnd() : QString());
    case 2:
        return longLine(true) + (percent(50) ? lineEnd() : QString());
    case 3:
        return Number() + u'\t' + word() + lineEnd() + Number() + u'\t' + lineEnd();
    case 4:
        return Number() + lineEnd() + word() + QString::fromUtf8(pick(random_, Outside)) +
               lineEnd();
    case 5:
        return Number() + QStringLiteral("\x1a") + lineEnd() + Number();
    case 6:
        return Typed();
    // Nine of the sixteen draws end here and build the column below: 2 to 9 lines in 90 of 100
    // cases, else usually 2 to 301, and 3000 in about 4 of 1000.
    default:
        break;
    }
    // A column: a few lines usually, now and then a few hundred, seldom a
    // few thousand; one line end for all or a mix, a last one or not.
    const int lines = percent(90) ? below(8) + 2 : percent(96) ? below(300) + 2 : 3000;
    const bool mixed = percent(30);
    const QString end = lineEnd();
    const bool numbers = percent(60);
    QString text;
    for (int i = 0; i < lines; ++i) {
        // A column of words leaves about one line in ten empty; a column of numbers has no empty
        // line.
        text += numbers ? Number() : (percent(10) ? QString() : word());
        if (i + 1 < lines || percent(60))
            text += mixed ? lineEnd() : end;
    }
    return text;
}

QByteArray RandomTexts::fileText()
{
    static const char *const Odd[] = {"\xFF", "\x81", "a\x80z", "\xA0", "\xFD\xFE", "\x82\xA0"};
    // These bytes go into the file as they stand, without a conversion.
    if (percent(8))
        return QByteArray(Odd[below(static_cast<int>(std::size(Odd)))]);
    QString text = word();
    return ToCp932(text);
}

QByteArray RandomTexts::fileCount(int count)
{
    // The draws 11 to 23 give the bare true count, so 13 counts in 24 are plain and right. The
    // others put blanks, line ends or letters around it, or name a number that need not match the
    // lines DataFile writes next.
    switch (below(24)) {
    case 0:
        return "0";
    case 1:
        return "-3";
    case 2:
        return QByteArray::number(count) + " rows";
    case 3:
        return "  " + QByteArray::number(count) + "\t";
    case 4:
        return "\r\n" + QByteArray::number(count);
    case 5:
        return QByteArray::number(count) + "a";
    case 6:
        return "abc";
    case 7:
        return "10000001";
    case 8:
        return "99999999999999999999";
    case 9:
        return QByteArray::number(count + below(5) + 1);
    case 10:
        // Too low by 1 to 3 but never negative: count 2 less 3 gives 0.
        return QByteArray::number(std::max(0, count - below(3) - 1));
    default:
        return QByteArray::number(count);
    }
}

QByteArray RandomTexts::DataFile()
{
    const bool plain = percent(45); // as 保存 writes it, numbers only
    // A plain file gets CRLF without a draw, because || stops at plain.
    const QByteArray end = plain || percent(70) ? QByteArray("\r\n") : lineEnd().toLatin1();
    QByteArray file;
    for (const char *name : {"Ｘ変数", "Ｙ変数"}) {
        // Plain samples have 2 to 21 values, or 2000 in 2 of 100 cases; the others have 0 to 11,
        // so empty samples occur too.
        const int count = plain ? (percent(2) ? 2000 : below(20) + 2) : below(12);
        file += (plain || percent(70) ? Cp932(name) : fileText()) + end;
        file += (plain ? QByteArray::number(count) : fileCount(count)) + end;
        for (int i = 0; i < count; ++i) {
            const QByteArray value = plain || percent(70) ? ToCp932(Number()) : fileText();
            file += value + (plain || percent(95) ? end : lineEnd().toLatin1());
        }
    }
    if (plain)
        return file;
    switch (below(6)) {
    case 0:
        // Cuts at a random byte, from nothing left up to the whole file, so a line or a
        // double-byte character can be split.
        return file.left(below(static_cast<int>(file.size()) + 1));
    case 1:
        return file + "surplus" + end + "3" + end;
    case 2:
        return file + "\x1a";
    default:
        return file;
    }
}
