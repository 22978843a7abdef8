#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

// An allocator for std::vector of plain cells whose zero bytes mean an empty
// cell. Storage comes from calloc, which takes a large block untouched from
// the system, already zero: a vector grown to millions of cells costs the
// thread that grows it nothing, and each page is first touched by whichever
// thread fills its cells (the workers of a load or a collection). So the
// cells a vector grows by into fresh storage are zero without being written.
//
// Storage a vector had before is not zero again by itself: a container that
// grows within its capacity (after it shrank, or reserved) zeroes those cells
// itself (see CellColumn::resize).
//   std::vector<Cell, ZeroedAllocator<Cell>> v; v.resize(10'000'000) → all zero, no page touched
template <typename T> class ZeroedAllocator
{
public:
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    using value_type = T;

    ZeroedAllocator() = default;
    template <typename U> ZeroedAllocator(const ZeroedAllocator<U> &) noexcept {}

    T *allocate(size_t count)
    {
        // calloc creates the cells (they are of implicit-lifetime types), all zero.
        void *storage = std::calloc(count, sizeof(T));
        if (storage == nullptr)
            throw std::bad_alloc();
        return static_cast<T *>(storage);
    }
    void deallocate(T *storage, size_t) noexcept { std::free(storage); }

    // A cell made without a value keeps the zeros it has.
    template <typename U> void construct(U *) noexcept {}
    template <typename U, typename... Args> void construct(U *at, Args &&...args)
    {
        ::new (static_cast<void *>(at)) U(std::forward<Args>(args)...);
    }

    template <typename U>
    friend bool operator==(const ZeroedAllocator &, const ZeroedAllocator<U> &)
    {
        return true;
    }
};
