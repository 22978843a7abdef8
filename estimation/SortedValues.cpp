#include "estimation/SortedValues.h"

#include "threads/OrderedBlocks.h"
#include "threads/WorkerPool.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <sys/mman.h>
#include <utility>

namespace {

// Below this one sort on the calling thread costs less than the buckets.
constexpr size_t BucketedFrom = 1 << 17;
// About this many values a bucket (so that a bucket's sort stays within a
// core's own cache), at most this many buckets, and this many drawn values
// for each splitter.
constexpr size_t ValuesPerBucket = 16384;
constexpr size_t MaxBuckets = 1024;
constexpr size_t DrawnPerSplitter = 16;
constexpr size_t ValuesPerBlock = 65536;
// The bucket of a key is looked up by its place between the least and the
// largest splitter, in this many bits, then found among the few splitters
// that share that place.
constexpr int PlaceBits = 14;

// A value as an 80-bit number that sorts as the value does: positives with
// the sign bit set, negatives with all 80 bits turned over, so that a larger
// magnitude comes first; −0 lands just below +0.
// (The upper 48 bits stay 0.) One integer compares in two instructions.
using Key = unsigned __int128;

// From the 10 bytes of the x87 format, read as integers.
Key keyOf(const unsigned char *bytes)
{
    uint64_t significand = 0;
    uint16_t signAndExponent = 0;
    std::memcpy(&significand, bytes, sizeof significand);
    std::memcpy(&signAndExponent, bytes + 8, sizeof signAndExponent);
    if ((signAndExponent & 0x8000) != 0)
        return Key{static_cast<uint16_t>(~signAndExponent & 0x7FFF)} << 64 | Key{~significand};
    return Key{static_cast<uint16_t>(signAndExponent | 0x8000)} << 64 | Key{significand};
}

int bitWidth(Key key)
{
    const auto high = static_cast<uint64_t>(key >> 64);
    return static_cast<int>(high != 0 ? 64 + std::bit_width(high)
                                      : std::bit_width(static_cast<uint64_t>(key)));
}

// How many splitters are at most a key: its bucket.
class BucketOf
{
public:
    explicit BucketOf(std::vector<Key> splitters) : splitters_(std::move(splitters))
    {
        least_ = splitters_.front();
        largest_ = splitters_.back();
        shift_ = std::max(0, bitWidth(largest_ - least_) - PlaceBits);
        const size_t places = static_cast<size_t>((largest_ - least_) >> shift_) + 1;
        table_.resize(places);
        size_t b = 0;
        for (size_t place = 0; place < places; ++place) {
            const Key first = least_ + (Key{place} << shift_);
            while (b < splitters_.size() && !(first < splitters_[b]))
                ++b;
            table_[place] = static_cast<uint16_t>(b);
        }
    }

    size_t operator()(Key key) const
    {
        if (key < least_)
            return 0;
        if (largest_ < key)
            return splitters_.size();
        size_t b = table_[static_cast<size_t>((key - least_) >> shift_)];
        while (b < splitters_.size() && !(key < splitters_[b]))
            ++b;
        return b;
    }

private:
    std::vector<Key> splitters_;
    Key least_ = 0, largest_ = 0;
    int shift_ = 0;
    // The bucket of each place's least key.
    std::vector<uint16_t> table_;
};

// Keys kept where the sorted values go, or apart from them: read and written
// as bytes, 16 a key, the size of a long double.
static_assert(sizeof(Key) == sizeof(long double));
Key keyAt(const unsigned char *keys, size_t i)
{
    Key key;
    std::memcpy(&key, keys + i * sizeof(Key), sizeof key);
    return key;
}
void putKey(unsigned char *keys, size_t i, Key key)
{
    std::memcpy(keys + i * sizeof(Key), &key, sizeof key);
}

// Storage of a large sort in pages of 2 MiB where the system gives them on
// request (Linux's transparent huge pages set to "madvise"): the workers'
// first touch of 160 MB then costs 80 page faults instead of 40 000, a
// quarter of a sort's time. Only whole pages inside the storage are asked
// for; nothing changes where the system declines.
void askHugePages(void *storage, size_t bytes)
{
    constexpr uintptr_t HugePage = uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<uintptr_t>(storage);
    const uintptr_t from = (begin + HugePage - 1) & ~(HugePage - 1);
    const uintptr_t to = (begin + bytes) & ~(HugePage - 1);
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
}

// A key's value stored as its 10 bytes (and 6 of padding, zero) straight
// from the integers, without the FPU.
void storeValue(long double *into, Key key)
{
    const auto high = static_cast<uint16_t>(key >> 64);
    const auto low = static_cast<uint64_t>(key);
    const bool positive = (high & 0x8000) != 0;
    const uint64_t significand = positive ? low : ~low;
    const auto signAndExponent = static_cast<uint16_t>(positive ? high & 0x7FFF : ~high & 0xFFFF);
    const Key bytes = Key{signAndExponent} << 64 | Key{significand};
    static_assert(sizeof bytes == sizeof *into);
    std::memcpy(into, &bytes, sizeof bytes);
}

// Keys that differ by less than 2^64 from least, when few of them are
// distinct (values given to a few digits): each distinct key counted in a
// small table, only those sorted, then each stored as often as it stands.
// How many are distinct; nullopt, with nothing stored, when more than
// MaxTabled are.
constexpr size_t TableSlots = 4096;
constexpr size_t MaxTabled = TableSlots / 4;
std::optional<size_t> sortFewDistinct(const unsigned char *keys, size_t count, Key least,
                                      long double *into)
{
    std::vector<uint64_t> slotKeys(TableSlots);
    std::vector<uint32_t> slotCounts(TableSlots, 0);
    size_t distinct = 0;
    for (size_t i = 0; i < count; ++i) {
        const auto distance = static_cast<uint64_t>(keyAt(keys, i) - least);
        size_t slot = static_cast<size_t>((distance * 0x9E3779B97F4A7C15u) >> 52);
        while (slotCounts[slot] != 0 && slotKeys[slot] != distance)
            slot = (slot + 1) % TableSlots;
        if (slotCounts[slot] == 0) {
            if (++distinct > MaxTabled)
                return std::nullopt;
            slotKeys[slot] = distance;
        }
        ++slotCounts[slot];
    }
    std::vector<std::pair<uint64_t, uint32_t>> tabled;
    tabled.reserve(distinct);
    for (size_t slot = 0; slot < TableSlots; ++slot)
        if (slotCounts[slot] != 0)
            tabled.emplace_back(slotKeys[slot], slotCounts[slot]);
    std::sort(tabled.begin(), tabled.end());
    for (const auto &[distance, times] : tabled)
        for (uint32_t t = 0; t < times; ++t)
            storeValue(into++, least + distance);
    return distinct;
}

// The widest digit of a bucket's sort; more bits take more passes.
constexpr int MaxDigitBits = 11;

// Keys 0 … count − 1 at keys, in order as values into `into` (which may be
// where the keys are: they are all read first); how many are distinct. Keys
// that differ by less than 2^64 are sorted by their distance from the least,
// a digit of at most MaxDigitBits at a time from the lowest (only the bits
// in which they differ, in as few passes as that takes), the others by
// comparison.
size_t sortAndStore(const unsigned char *keys, size_t count, long double *into)
{
    if (count == 0)
        return 0;
    Key least = keyAt(keys, 0), largest = least;
    for (size_t i = 1; i < count; ++i) {
        const Key key = keyAt(keys, i);
        least = std::min(least, key);
        largest = std::max(largest, key);
    }
    const Key range = largest - least;
    if ((range >> 64) != 0) {
        std::vector<Key> sorted(count);
        for (size_t i = 0; i < count; ++i)
            sorted[i] = keyAt(keys, i);
        std::sort(sorted.begin(), sorted.end());
        size_t distinct = 0;
        for (size_t i = 0; i < count; ++i) {
            storeValue(into + i, sorted[i]);
            distinct += static_cast<size_t>(i == 0 || sorted[i] != sorted[i - 1]);
        }
        return distinct;
    }
    if (count > 2 * MaxTabled)
        if (const std::optional<size_t> distinct = sortFewDistinct(keys, count, least, into))
            return *distinct;
    const int bits = bitWidth(range);
    const int passes = (bits + MaxDigitBits - 1) / MaxDigitBits;
    const int width = passes == 0 ? 0 : (bits + passes - 1) / passes;
    const size_t radix = size_t{1} << width;
    const uint64_t mask = radix - 1;
    auto from = std::make_unique_for_overwrite<uint64_t[]>(count);
    auto to = std::make_unique_for_overwrite<uint64_t[]>(count);
    std::vector<size_t> counts(static_cast<size_t>(passes) * radix, 0);
    for (size_t i = 0; i < count; ++i) {
        const auto distance = static_cast<uint64_t>(keyAt(keys, i) - least);
        from[i] = distance;
        for (int d = 0; d < passes; ++d)
            ++counts[static_cast<size_t>(d) * radix + ((distance >> (width * d)) & mask)];
    }
    for (int d = 0; d < passes; ++d) {
        size_t *const places = counts.data() + static_cast<size_t>(d) * radix;
        const int shift = width * d;
        // A digit all keys share moves none.
        if (places[(from[0] >> shift) & mask] == count)
            continue;
        size_t place = 0;
        for (size_t digit = 0; digit < radix; ++digit) {
            const size_t digitCount = places[digit];
            places[digit] = place;
            place += digitCount;
        }
        for (size_t i = 0; i < count; ++i) {
            const uint64_t distance = from[i];
            to[places[(distance >> shift) & mask]++] = distance;
        }
        std::swap(from, to);
    }
    size_t distinct = 1;
    storeValue(into, least + from[0]);
    for (size_t i = 1; i < count; ++i) {
        storeValue(into + i, least + from[i]);
        distinct += static_cast<size_t>(from[i] != from[i - 1]);
    }
    return distinct;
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

// Values 0 … count − 1 (bytesAt(i): their 10 bytes) in order into sorted.
// The keys are spread into `staging` (count keys' room), which may be the
// storage of sorted when the values are read from elsewhere.
template <typename BytesAt>
size_t sortInto(size_t count, const BytesAt &bytesAt, long double *sorted, unsigned char *staging,
                const std::atomic<bool> *stop = nullptr)
{
    const size_t buckets = count < BucketedFrom || DefaultBlockWorkers() < 2
                               ? 1
                               : std::min(MaxBuckets, count / ValuesPerBucket);
    if (buckets <= 1) {
        for (size_t i = 0; i < count; ++i)
            putKey(staging, i, keyOf(bytesAt(i)));
        return sortAndStore(staging, count, sorted);
    }

    // Splitters from values drawn at a fixed stream of places; bucket b
    // holds the keys from splitter b − 1 up to (not including) splitter b.
    // Which values split makes no difference to the result, only to how
    // evenly the work is spread.
    std::vector<Key> drawn(buckets * DrawnPerSplitter);
    uint64_t state = 0x9E3779B97F4A7C15u;
    for (Key &key : drawn) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        key = keyOf(bytesAt(static_cast<size_t>((state >> 11) % count)));
    }
    std::sort(drawn.begin(), drawn.end());
    std::vector<Key> splitters(buckets - 1);
    for (size_t b = 0; b + 1 < buckets; ++b)
        splitters[b] = drawn[(b + 1) * DrawnPerSplitter];
    const BucketOf bucketOf(std::move(splitters));

    // Each block counts its values by bucket; then each block puts its keys
    // at its places in the buckets, after those of the blocks before it.
    const size_t blocks = (count - 1) / ValuesPerBlock + 1;
    const auto bucketOfValue = std::make_unique_for_overwrite<uint16_t[]>(count);
    std::vector<size_t> places(blocks * buckets, 0);
    forEachPart(
        blocks,
        [&](size_t block) {
            const size_t first = block * ValuesPerBlock;
            const size_t last = std::min(count, first + ValuesPerBlock);
            size_t *counts = places.data() + block * buckets;
            for (size_t i = first; i < last; ++i) {
                const size_t b = bucketOf(keyOf(bytesAt(i)));
                bucketOfValue[i] = static_cast<uint16_t>(b);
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
                putKey(staging, next[bucketOfValue[i]]++, keyOf(bytesAt(i)));
        },
        stop);
    // No two buckets hold the same key.
    std::vector<size_t> distinct(buckets, 0);
    forEachPart(
        buckets,
        [&](size_t b) {
            distinct[b] = sortAndStore(staging + starts[b] * sizeof(Key), starts[b + 1] - starts[b],
                                       sorted + starts[b]);
        },
        stop);
    return std::accumulate(distinct.begin(), distinct.end(), size_t{0});
}

} // namespace

SortedSample SortedValues(const ExtendedArray &values, int32_t n, size_t *distinct)
{
    const size_t count = static_cast<size_t>(std::max(n, 0));
    SortedSample sorted(count);
    askHugePages(sorted.data(), count * sizeof(long double));
    // The keys go where their values end up: each bucket is read whole
    // before its values are stored.
    const size_t found = sortInto(
        count, [&values](size_t i) { return values.bytesAt(i + 1); }, sorted.data(),
        reinterpret_cast<unsigned char *>(sorted.data()));
    if (distinct != nullptr)
        *distinct = found;
    return sorted;
}

void SortValues(std::vector<long double> &values, const std::atomic<bool> *stop)
{
    // Not zeroed: each key is written before it is read, and the workers
    // that write them are the first to touch the pages.
    const auto staging =
        std::make_unique_for_overwrite<unsigned char[]>(values.size() * sizeof(Key));
    askHugePages(staging.get(), values.size() * sizeof(Key));
    sortInto(
        values.size(),
        [&values](size_t i) { return reinterpret_cast<const unsigned char *>(&values[i]); },
        values.data(), staging.get(), stop);
}

void ReleaseSorted(SortedSample &sample)
{
    auto handed = std::make_shared<SortedSample>(std::move(sample));
    sample = SortedSample();
    try {
        WorkerPool::Program().Start([handed = std::move(handed)]() mutable { handed.reset(); });
    } catch (...) {
        // No worker: the storage goes here, with handed.
    }
}
