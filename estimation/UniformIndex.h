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
