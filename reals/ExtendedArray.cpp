#include "reals/ExtendedArray.h"

#include "threads/WorkerPool.h"

#include <memory>
#include <utility>

ExtendedArray::ExtendedArray(std::initializer_list<Extended> values)
{
    cells_.reserve(values.size());
    for (const Extended value : values)
        cells_.push_back(pack(value));
}

bool operator==(const ExtendedArray &a, const ExtendedArray &b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.cells_.data(), b.cells_.data(),
                                                             a.size() * ExtendedArray::Bytes) == 0);
}

void ExtendedArray::resize(size_t count)
{
    const size_t old = cells_.size();
    const bool fresh = count > cells_.capacity();
    cells_.resize(count);
    // Storage the array had already may hold old values; fresh storage is +0.
    if (!fresh && count > old)
        std::memset(cells_.data() + old, 0, (count - old) * Bytes);
}

void ExtendedArray::insert(size_t index, Extended value)
{
    // A sixty-fourth more: 1.6 MB for 10^7 values, where doubling would
    // hold 100 MB more.
    if (cells_.size() == cells_.capacity())
        cells_.reserve(cells_.size() + cells_.size() / 64 + 16);
    cells_.insert(cells_.begin() + static_cast<ptrdiff_t>(index), pack(value));
}

void ExtendedArray::release()
{
    decltype(cells_) storage;
    storage.swap(cells_);
    if (storage.capacity() < 1024 * 1024)
        return;
    auto handed = std::make_shared<decltype(cells_)>(std::move(storage));
    try {
        WorkerPool::Program().Start([handed = std::move(handed)]() mutable { handed.reset(); });
    } catch (...) {
        // No worker: the storage goes here, with handed.
    }
}
