#pragma once

#include "reals/Extended.h"
#include "reals/ZeroedAllocator.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <vector>

// A growable array of Extended reals that keeps the 10 bytes of each value
// and not the 16 of an aligned long double, so that 2 × 10^7 sample values
// take 200 MB instead of 320 MB. Elements are read and written by value;
// each keeps its exact bits.
//   ExtendedArray a(3, 0); a.set(1, 2.5L) → a[1] == 2.5L, a.size() == 3
//
// Distinct elements may be written from different threads at once. The
// storage of a new array, or of one grown past its capacity, is fresh: +0
// without being written, so the threads that fill it are the first to touch
// it (see ZeroedAllocator).
class ExtendedArray
{
public:
    ExtendedArray() = default;
    ExtendedArray(size_t count, Extended value) : cells_(count, pack(value)) {}
    ExtendedArray(std::initializer_list<Extended> values);

    size_t size() const { return cells_.size(); }
    bool empty() const { return cells_.empty(); }
    Extended operator[](size_t index) const { return unpack(cells_[index]); }
    // The 10 bytes of an element as the x87 format lays them out (the
    // significand's 8, then the sign and exponent's 2), for a reader that
    // takes them as integers without a round trip through the FPU.
    const unsigned char *bytesAt(size_t index) const { return cells_[index].bytes; }
    void set(size_t index, Extended value) { cells_[index] = pack(value); }
    // New elements are +0.
    void resize(size_t count);
    void push_back(Extended value) { cells_.push_back(pack(value)); }
    // index ≤ size(); the elements from index on move up by one. Room is
    // made for more than one, so that inserting element after element
    // moves the array once in a while, not each time.
    //   {1, 2} insert(1, 5) → {1, 5, 2}
    void insert(size_t index, Extended value);
    //   {1, 5, 2} erase(0) → {5, 2}
    void erase(size_t index) { cells_.erase(cells_.begin() + static_cast<ptrdiff_t>(index)); }
    // Length 0 and its storage given back. The storage of a large array is
    // given back on one of the program's workers, so that the caller need not
    // wait while the system takes back its pages (10 ms for 10^7 values).
    void release();

    friend bool operator==(const ExtendedArray &a, const ExtendedArray &b);

private:
    static constexpr size_t Bytes = 10; // sign, exponent, significand of the x87 format
    struct Cell
    {
        unsigned char bytes[Bytes];
    };
    static_assert(sizeof(Cell) == Bytes);

    static Cell pack(Extended value)
    {
        Cell cell;
        std::memcpy(cell.bytes, &value, Bytes);
        return cell;
    }
    // One 10-byte load straight from the cell: copying it into a temporary
    // first stalls each read, as the load of the whole temporary waits for
    // the two stores that filled it (the pass over 10^7 values takes 2.5
    // times as long).
    static Extended unpack(const Cell &cell)
    {
        Extended value;
        asm("fldt %1" : "=t"(value) : "m"(cell));
        return value;
    }

    std::vector<Cell, ZeroedAllocator<Cell>> cells_;
};
