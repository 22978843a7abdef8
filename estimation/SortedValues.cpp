#include "estimation/SortedValues.h"

#include "threads/OrderedBlocks.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// Below this one sort on the calling thread costs less than the buckets.
constexpr size_t BucketedFrom = 1 << 17;
// About this many values a bucket, at most this many buckets, and this many
// drawn values for each splitter.
constexpr size_t ValuesPerBucket = 32768;
constexpr size_t MaxBuckets = 1024;
constexpr size_t DrawnPerSplitter = 16;
constexpr size_t ValuesPerBlock = 65536;

// A value as an 80-bit number that sorts as the value does: positives with
// the sign bit set, negatives with all 80 bits turned over, so that a larger
// magnitude comes first; −0 lands just below +0.
// (The upper 48 bits stay 0.) One integer compares in two instructions.
using Key = unsigned __int128;

Key keyOf(long double value)
{
    uint64_t significand = 0;
    uint16_t signAndExponent = 0;
    std::memcpy(&significand, &value, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const char *>(&value) + 8,
                sizeof signAndExponent);
    if ((signAndExponent & 0x8000) != 0)
        return Key{static_cast<uint16_t>(~signAndExponent & 0x7FFF)} << 64 | Key{~significand};
    return Key{static_cast<uint16_t>(signAndExponent | 0x8000)} << 64 | Key{significand};
}

long double valueOf(Key key)
{
    const auto high = static_cast<uint16_t>(key >> 64);
    const auto low = static_cast<uint64_t>(key);
    const bool positive = (high & 0x8000) != 0;
    const uint64_t significand = positive ? low : ~low;
    const auto signAndExponent = static_cast<uint16_t>(positive ? high & 0x7FFF : ~high & 0xFFFF);
    char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &significand, sizeof significand);
    std::memcpy(bytes + 8, &signAndExponent, sizeof signAndExponent);
    long double value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// work(part) for parts 0 … count − 1, on the workers and this thread; none
// once *stop is true. It stays true, so a pass cut short is followed by no
// part of the passes after it, which would read its counts.
void forEachPart(size_t count, const std::function<void(size_t)> &work,
                 const std::atomic<bool> *stop)
{
    RunOrderedBlocks(
        count, count,
        [&](size_t part, size_t) {
            if (!stop || !stop->load(std::memory_order_relaxed))
                work(part);
        },
        [](size_t, size_t) { return true; });
}

void sortAndStore(Key *from, Key *to, long double *into)
{
    std::sort(from, to);
    for (auto at = from; at != to; ++at)
        *into++ = valueOf(*at);
}

// Values 0 … count − 1 (value(i)) in order into sorted, which may be where
// they are read from: nothing is stored there before every value is read.
template <typename ValueAt>
void sortInto(size_t count, const ValueAt &valueAt, std::vector<long double> &sorted,
              const std::atomic<bool> *stop = nullptr)
{
    // Not zeroed: each key is written before it is read, and the workers
    // that write them are the first to touch the pages (zeroing 160 MB on
    // one thread first takes a tenth of a second).
    const auto keys = std::make_unique_for_overwrite<Key[]>(count);
    // A power of two, for the search below.
    const size_t buckets = count < BucketedFrom || DefaultBlockWorkers() < 2
                               ? 1
                               : std::bit_floor(std::min(MaxBuckets, count / ValuesPerBucket));
    if (buckets <= 1) {
        for (size_t i = 0; i < count; ++i)
            keys[i] = keyOf(valueAt(i));
        sortAndStore(keys.get(), keys.get() + count, sorted.data());
        return;
    }

    // Splitters from values drawn at a fixed stream of places, so that a run
    // is repeated exactly; bucket b holds the keys from splitter b − 1 up to
    // (not including) splitter b.
    std::vector<Key> drawn(buckets * DrawnPerSplitter);
    uint64_t state = 0x9E3779B97F4A7C15u;
    for (Key &key : drawn) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        key = keyOf(valueAt(static_cast<size_t>((state >> 11) % count)));
    }
    std::sort(drawn.begin(), drawn.end());
    std::vector<Key> splitters(buckets - 1);
    for (size_t b = 0; b + 1 < buckets; ++b)
        splitters[b] = drawn[(b + 1) * DrawnPerSplitter];

    // Each block counts its values by bucket; then each block puts its keys
    // at its places in the buckets, after those of the blocks before it.
    const size_t blocks = (count - 1) / ValuesPerBlock + 1;
    const auto bucketOf = std::make_unique_for_overwrite<uint16_t[]>(count);
    std::vector<size_t> places(blocks * buckets, 0);
    forEachPart(
        blocks,
        [&](size_t block) {
            const size_t first = block * ValuesPerBlock;
            const size_t last = std::min(count, first + ValuesPerBlock);
            size_t *counts = places.data() + block * buckets;
            for (size_t i = first; i < last; ++i) {
                const Key key = keyOf(valueAt(i));
                // How many splitters are at most the key, without a branch to
                // mispredict at each step.
                size_t b = 0;
                for (size_t step = buckets / 2; step > 0; step /= 2)
                    b += step & (size_t{0} - static_cast<size_t>(!(key < splitters[b + step - 1])));
                bucketOf[i] = static_cast<uint16_t>(b);
                ++counts[b];
            }
        },
        stop);
    std::vector<size_t> starts(buckets + 1, 0);
    size_t place = 0;
    for (size_t b = 0; b < buckets; ++b) {
        starts[b] = place;
        for (size_t block = 0; block < blocks; ++block) {
            const size_t blockCount = places[block * buckets + b];
            places[block * buckets + b] = place;
            place += blockCount;
        }
    }
    starts[buckets] = count;
    forEachPart(
        blocks,
        [&](size_t block) {
            const size_t first = block * ValuesPerBlock;
            const size_t last = std::min(count, first + ValuesPerBlock);
            size_t *next = places.data() + block * buckets;
            for (size_t i = first; i < last; ++i)
                keys[next[bucketOf[i]]++] = keyOf(valueAt(i));
        },
        stop);
    forEachPart(
        buckets,
        [&](size_t b) {
            Key *const from = keys.get() + starts[b];
            Key *const to = keys.get() + starts[b + 1];
            sortAndStore(from, to, sorted.data() + starts[b]);
        },
        stop);
}

} // namespace

std::vector<long double> SortedValues(const ExtendedArray &values, int32_t n)
{
    const size_t count = static_cast<size_t>(std::max(n, 0));
    std::vector<long double> sorted(count);
    sortInto(
        count, [&values](size_t i) { return values[i + 1]; }, sorted);
    return sorted;
}

void SortValues(std::vector<long double> &values, const std::atomic<bool> *stop)
{
    sortInto(
        values.size(), [&values](size_t i) { return values[i]; }, values, stop);
}
