// Fuzz target: TwoColumnText::Parse over arbitrary bytes, with "," as the
// decimal mark when the input's first byte is a comma and "." otherwise; the
// file's bytes are the rest of the input.
//
// Property: it never crashes; it refuses only a text read as UTF-8 (marked,
// or valid UTF-8 outside ASCII); no text it gives holds a line end or a
// Ctrl-Z, so each fits a line of the data file; neither column is longer
// than the file has lines; a text read as UTF-8 gives valid CP932 only; and
// it gives the same columns again for the same bytes.

#include "analysis/TextToReal.h"
#include "sheets/TwoColumnText.h"
#include "tests/common/FuzzSupport.h"
#include "textio/Cp932.h"
#include "textio/SystemErrors.h"

#include <QByteArray>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

bool fitsALine(const QByteArray &text)
{
    return !text.contains('\r') && !text.contains('\n') && !text.contains('\x1A');
}

bool readAsUtf8(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return true;
    if (std::all_of(bytes.begin(), bytes.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // The decoder reads the bytes only as its result becomes a text.
    const QString text = utf8.decode(bytes);
    return !utf8.hasError();
}

std::optional<TwoColumns> parse(QByteArrayView bytes, char mark)
{
    try {
        return TwoColumnText::Parse(
            bytes, mark, [mark](QByteArrayView text) { return IsNumberText(text, mark); });
    } catch (const EEncodingError &) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const char mark = data[0] == ',' ? ',' : '.';
    const QByteArrayView bytes(reinterpret_cast<const char *>(data) + 1,
                               static_cast<qsizetype>(size - 1));
    const bool utf8 = readAsUtf8(bytes);
    const std::optional<TwoColumns> columns = parse(bytes, mark);
    require(columns || utf8, "refused a text read as CP932");
    if (!columns)
        return 0;

    const auto lines = static_cast<size_t>(bytes.count('\n') + bytes.count('\r') + 1);
    require(columns->x.size() <= lines && columns->y.size() <= lines,
            "a column longer than the file");
    std::vector<QByteArray> texts = columns->x;
    texts.insert(texts.end(), columns->y.begin(), columns->y.end());
    for (const std::optional<QByteArray> &name : {columns->nameX, columns->nameY})
        if (name)
            texts.push_back(*name);
    for (const QByteArray &text : texts) {
        require(fitsALine(text), "a text holds a line end or a Ctrl-Z");
        require(!utf8 || IsValidCp932(text), "a UTF-8 text gave bytes that are not CP932");
    }

    const std::optional<TwoColumns> again = parse(bytes, mark);
    require(again && again->x == columns->x && again->y == columns->y &&
                again->nameX == columns->nameX && again->nameY == columns->nameY &&
                again->moreColumns == columns->moreColumns,
            "a second parse differs");
    return 0;
}
