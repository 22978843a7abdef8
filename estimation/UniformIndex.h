#pragma once

#include <cstdint>
#include <random>

// A uniform index 0 … count − 1 (count ≥ 1) from a 64-bit generator, by
// Lemire's multiply-and-reject, so that a seed gives the same indices with
// every compiler and standard library (std::uniform_int_distribution's
// algorithm is left to each library).
//   count 1 → 0, whatever the generator gives
inline uint64_t UniformIndex(std::mt19937_64 &generator, uint64_t count)
{
    unsigned __int128 product = static_cast<unsigned __int128>(generator()) * count;
    auto low = static_cast<uint64_t>(product);
    if (low < count) {
        const uint64_t threshold = (0 - count) % count;
        while (low < threshold) {
            product = static_cast<unsigned __int128>(generator()) * count;
            low = static_cast<uint64_t>(product);
        }
    }
    return static_cast<uint64_t>(product >> 64);
}

// Uniform indices below counts under 2^32, two from each 64-bit output
// (its high half, then its low half), by the same multiply-and-reject on
// 32 bits: half the generator's work for a resample's many draws.
//   SmallIndices draw(generator); draw(10) → 0 … 9
class SmallIndices
{
public:
    explicit SmallIndices(std::mt19937_64 &generator) : generator_(generator) {}
    uint32_t operator()(uint32_t count)
    {
        uint64_t product = uint64_t{next()} * count;
        if (static_cast<uint32_t>(product) < count) {
            const uint32_t threshold = (0 - count) % count;
            while (static_cast<uint32_t>(product) < threshold)
                product = uint64_t{next()} * count;
        }
        return static_cast<uint32_t>(product >> 32);
    }

private:
    uint32_t next()
    {
        if (half_) {
            half_ = false;
            return static_cast<uint32_t>(word_);
        }
        word_ = generator_();
        half_ = true;
        return static_cast<uint32_t>(word_ >> 32);
    }

    std::mt19937_64 &generator_;
    uint64_t word_ = 0;
    bool half_ = false;
};
