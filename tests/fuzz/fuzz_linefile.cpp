// Fuzz target: ReadTextLine and ReadIntegerLine over arbitrary bytes in a
// file. The input's first byte says which of the first MixedReads reads are
// integers (bit i mod 8 of it: 1 an integer, 0 a text), then texts are read
// to the end; the second byte, from 0xE0 on, puts a line of 64 KiB less its
// low 5 bits in front, so that the bytes after it straddle the reader's
// 64 KiB buffer; the rest is the file.
//
// Property: every read gives what the model reader (tests/common/ModelReader.h) gives,
// so no text holds a CR, LF or Ctrl-Z byte and the texts add up to no more
// bytes than the file has; text reads reach the end within one read per
// byte, after which texts are empty and integers 0 without failure; the only
// failure is EInOutError 106, on an integer read the model also refuses.

#include "tests/common/FuzzSupport.h"
#include "tests/common/ModelReader.h"

#include "textio/LineFile.h"
#include "textio/SystemErrors.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr qsizetype BufferSize = 64 * 1024;
constexpr size_t MixedReads = 64;

std::optional<int32_t> integerRead(LineFile &file)
{
    try {
        return ReadIntegerLine(file);
    } catch (const EInOutError &error) {
        require(error.code() == 106, "an integer read failed with a code other than 106");
        return std::nullopt;
    }
}

std::string textRead(LineFile &file)
{
    const QByteArray text = ReadTextLine(file); // never fails on a file that reads
    require(!text.contains('\r') && !text.contains('\n') && !text.contains('\x1A'),
            "a text holds a line-end or Ctrl-Z byte");
    return text.toStdString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const MemoryFile memory("fuzz_linefile");
    if (size < 2)
        return 0;
    const uint8_t pattern = data[0];
    std::string bytes;
    // Rare, as every byte of the long line costs the instrumented reader time.
    if ((data[1] & 0xE0) == 0xE0)
        bytes.assign(static_cast<size_t>(BufferSize - (data[1] & 0x1F)), 'p');
    bytes.append(reinterpret_cast<const char *>(data) + 2, size - 2);
    memory.put(bytes);

    ModelReader model(bytes);
    LineFile file;
    AssignLineFile(file, memory.path);
    OpenForReading(file);
    size_t textBytes = 0;
    for (size_t i = 0; i < MixedReads; ++i) {
        if ((pattern >> (i % 8) & 1) != 0) {
            require(integerRead(file) == model.readIntegerLine(), "integer differs from the model");
        } else {
            const std::string text = textRead(file);
            require(text == model.readTextLine(), "text differs from the model");
            textBytes += text.size();
        }
    }
    size_t reads = 0;
    while (!model.atEnd()) {
        const std::string text = textRead(file);
        require(text == model.readTextLine(), "text differs from the model");
        textBytes += text.size();
        require(++reads <= bytes.size() + 1, "text reads do not reach the end");
    }
    require(textBytes <= bytes.size(), "texts hold more bytes than the file");
    require(textRead(file).empty() && integerRead(file) == 0 && textRead(file).empty(),
            "reads past the end are not empty");
    CloseLineFile(file);
    return 0;
}
