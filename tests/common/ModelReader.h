#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The reading rules of the text file layer, written out once more over bytes
// in memory, plainly and without buffers, for the fuzz targets to compare
// the real reader with. It knows nothing of the real code.
//   "A\r\nB" → line "A", line "B", then "" for ever
//   "  42 x\r\n7" → integer 42, integer 7
//   "12abc" → integer: not a number
//   "A\x1AB\r\nC" → line "A", then "" for ever: a Ctrl-Z ends the file
class ModelReader
{
public:
    explicit ModelReader(std::string_view bytes) : bytes_(bytes.substr(0, bytes.find(CtrlZ))) {}

    bool atEnd() const { return at_ == bytes_.size(); }

    std::string readTextLine()
    {
        std::string text;
        while (!atEnd()) {
            const char c = bytes_[at_];
            if (c == LF)
                break;
            if (c == CR && next() == LF)
                break;
            ++at_;
            if (c != CR)
                text += c;
        }
        passLineEnd();
        return text;
    }

    // Nothing for a word that is not a number.
    std::optional<int32_t> readIntegerLine()
    {
        while (!atEnd() && byte() <= 0x20)
            ++at_;
        std::string word;
        while (!atEnd() && byte() > 0x20 && word.size() < 32)
            word += bytes_[at_++];
        passLineEnd();
        if (word.empty())
            return 0;
        return integerOf(word);
    }

    // Sign, then decimal in the int32 range or $/x/X/0x/0X and hexadecimal
    // digits making at most 32 bits, taken as a signed pattern.
    static std::optional<int32_t> integerOf(std::string_view word)
    {
        bool negative = false;
        if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
            negative = word[0] == '-';
            word.remove_prefix(1);
        }
        int64_t base = 10;
        for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
            if (word.substr(0, prefix.size()) == prefix) {
                base = 16;
                word.remove_prefix(prefix.size());
                break;
            }
        }
        if (word.empty())
            return std::nullopt;
        int64_t magnitude = 0;
        for (const char c : word) {
            const std::string_view digits = "0123456789abcdef";
            const size_t digit = digits.find(static_cast<char>(c >= 'A' && c <= 'F' ? c + 32 : c));
            if (digit == std::string_view::npos || static_cast<int64_t>(digit) >= base)
                return std::nullopt;
            magnitude = magnitude * base + static_cast<int64_t>(digit);
            if (magnitude > int64_t{0xFFFFFFFF})
                return std::nullopt;
        }
        if (base == 10) {
            const int64_t value = negative ? -magnitude : magnitude;
            if (value < INT32_MIN || value > INT32_MAX)
                return std::nullopt;
            return static_cast<int32_t>(value);
        }
        const int64_t pattern = magnitude > INT32_MAX ? magnitude - (int64_t{1} << 32) : magnitude;
        const int64_t value = negative ? -pattern : pattern;
        return static_cast<int32_t>(value > INT32_MAX ? value - (int64_t{1} << 32) : value);
    }

private:
    static constexpr char LF = '\n';
    static constexpr char CR = '\r';
    static constexpr char CtrlZ = '\x1A';

    unsigned char byte() const { return static_cast<unsigned char>(bytes_[at_]); }
    char next() const { return at_ + 1 < bytes_.size() ? bytes_[at_ + 1] : '\0'; }

    // Up to and including the next LF.
    void passLineEnd()
    {
        while (!atEnd()) {
            if (bytes_[at_++] == LF)
                return;
        }
    }

    std::string_view bytes_;
    size_t at_ = 0;
};
