// Fuzz target: ReadTextLine and ReadIntegerLine over arbitrary bytes in a
// file. The input's first byte says which of the first MixedReads reads are
// integers (bit i mod 8 of it: 1 an integer, 0 a text; once MaxFailures
// integer reads have failed, texts only), then texts are read to the end; the second byte says how
// the file is read: below 0x80 it is a memory file read as a disk file is, from 0x80 on a pipe
// whose every read gives at most (second byte & 0x7F) + 1 bytes, so that lines, line ends and
// numbers straddle the reader's refills anywhere without inputs of 64 KiB;
// the rest is the file.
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

constexpr size_t MixedReads = 64;
// Each failure is a thrown exception, which costs the sanitized build far
// more than a read; a few show how reading goes on after one.
constexpr size_t MaxFailures = 4;

// A failed read throws past frames that AddressSanitizer's check of stack
// use after return keeps on its fake stack; it frees them only when a frame
// above them is made. This read's own frame is one (its address is taken),
// so each read frees what the one before left: without it, every input's
// failures pile up and every call searches the fake stack, ten times slower.
__attribute__((noinline)) std::optional<int32_t> integerRead(LineFile &file)
{
    int32_t value = 0;
    asm volatile("" : : "r"(&value) : "memory");
    try {
        value = ReadIntegerLine(file);
        return value;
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
    const std::string bytes(reinterpret_cast<const char *>(data) + 2, size - 2);
    std::optional<PacketPipe> pipe;
    if (data[1] < 0x80)
        memory.put(bytes);
    else
        pipe.emplace(bytes, static_cast<size_t>(data[1] & 0x7F) + 1);

    ModelReader model(bytes);
    LineFile file;
    AssignLineFile(file, pipe ? pipe->path : memory.path, FileKinds::AnyFile);
    OpenForReading(file);
    pipe.reset(); // the file holds the pipe open by a descriptor of its own
    size_t textBytes = 0;
    size_t failures = 0;
    for (size_t i = 0; i < MixedReads; ++i) {
        if ((pattern >> (i % 8) & 1) != 0 && failures < MaxFailures) {
            const std::optional<int32_t> value = integerRead(file);
            require(value == model.readIntegerLine(), "integer differs from the model");
            failures += value ? 0 : 1;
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
