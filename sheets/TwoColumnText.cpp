#include "sheets/TwoColumnText.h"

#include "sheets/ColumnLayout.h"

#include "textio/Cp932.h"
#include "textio/LineFile.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char Quote = '"';
constexpr char CtrlZ = '\x1A';
constexpr QByteArrayView Utf8Bom("\xEF\xBB\xBF");

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The text as CP932 bytes. Separators, quotes and line ends are ASCII, which
// never occurs inside a CP932 double-byte character, so the converted bytes
// split where the text does.
QByteArray cp932Of(QByteArrayView bytes)
{
    const bool marked = bytes.startsWith(Utf8Bom);
    if (marked)
        bytes = bytes.sliced(Utf8Bom.size());
    if (isAscii(bytes))
        return bytes.toByteArray();
    // Stateless, so a sequence cut off at the end counts as an error instead of waiting for more
    // bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // Decoding runs on the conversion to QString, so hasError tells nothing before this line.
    const QString text = utf8.decode(bytes);
    if (!marked && utf8.hasError())
        return bytes.toByteArray();
    // A marked text that is not valid UTF-8 holds U+FFFD, which is refused.
    return ToCp932(text);
}

std::optional<char> separatorOf(QByteArrayView text, char decimalMark)
{
    // Tried in this order so that 1,5;2,5 splits at the semicolon and keeps its commas.
    if (text.contains('\t'))
        return '\t';
    if (text.contains(';'))
        return ';';
    if (decimalMark != ',')
        return ',';
    return std::nullopt;
}

// The field that starts at `at`, and where it ends: at its separator or at
// the end of the line.
qsizetype takeField(QByteArrayView line, qsizetype at, std::optional<char> separator,
                    QByteArray &field)
{
    const qsizetype size = line.size();
    if (at < size && line[at] == Quote) {
        for (++at; at < size; ++at) {
            if (line[at] != Quote) {
                field += line[at];
            } else if (at + 1 < size && line[at + 1] == Quote) {
                field += Quote;
                ++at;
            } else {
                ++at;
                break;
            }
        }
    }
    qsizetype end = size;
    if (separator) {
        const qsizetype found = line.indexOf(*separator, at);
        if (found >= 0)
            end = found;
    }
    // Text between a closing quote and the separator joins the field: "a"b gives ab. After a quote
    // never closed, at equals size and nothing is added.
    field.append(line.sliced(at, end - at));
    return end;
}

} // namespace

bool TwoColumnText::IsTextFileName(QStringView fileName)
{
    return fileName.endsWith(u".csv", Qt::CaseInsensitive) ||
           fileName.endsWith(u".tsv", Qt::CaseInsensitive);
}

TextTable TwoColumnText::ParseTable(QByteArrayView bytes, char decimalMark)
{
    QByteArray text = cp932Of(bytes);
    text.removeIf([](char c) { return c == CtrlZ; });
    const std::optional<char> separator = separatorOf(text, decimalMark);
    TextTable table;
    std::vector<QByteArray> fields;
    const qsizetype size = text.size();
    for (qsizetype p = 0; p < size;) {
        qsizetype lineEnd = p;
        while (lineEnd < size && text[lineEnd] != CR && text[lineEnd] != LF)
            ++lineEnd;
        const QByteArrayView line = QByteArrayView(text).sliced(p, lineEnd - p);
        // One vector for every row: AppendRow moves the fields out of it.
        fields.resize(1);
        qsizetype at = takeField(line, 0, separator, fields[0]);
        while (at < line.size())
            at = takeField(line, at + 1, separator, fields.emplace_back());
        table.AppendRow(fields);
        fields.clear();
        p = lineEnd;
        if (p < size && text[p++] == CR && p < size && text[p] == LF)
            ++p;
    }
    return table;
}

TwoColumns TwoColumnText::Parse(QByteArrayView bytes, char decimalMark, const NumberTest &isNumber)
{
    return ColumnLayout::Proposed(ParseTable(bytes, decimalMark), isNumber);
}

TextTable TwoColumnText::ReadTable(LineFile &file, char decimalMark)
{
    OpenForReading(file);
    const QByteArray bytes = ReadRemainingBytes(file);
    CloseLineFile(file);
    return ParseTable(bytes, decimalMark);
}
