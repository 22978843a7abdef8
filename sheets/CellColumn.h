#pragma once

#include "reals/ZeroedAllocator.h"

#include <QByteArrayView>

#include <cstdint>
#include <type_traits>
#include <vector>

// A column of byte texts, compact enough for millions of rows: each cell is
// 16 bytes, holding a text of up to 15 bytes in place and a longer one on the
// heap. Cells are moved as plain bytes, so inserting or erasing at the top of
// a column is one memmove. Indexes are the caller's to keep in range.
class CellColumn
{
public:
    CellColumn() = default;
    ~CellColumn();
    // Deep copies: the copy owns its own long texts.
    CellColumn(const CellColumn &other);
    CellColumn &operator=(const CellColumn &other);
    // The source is left empty.
    CellColumn(CellColumn &&other) noexcept;
    CellColumn &operator=(CellColumn &&other) noexcept;

    size_t size() const { return cells_.size(); }
    // Valid until the column next changes.
    //   after set(0, "51.2") → at(0) == "51.2"
    QByteArrayView at(size_t index) const;
    // The text may be a view into this column.
    void set(size_t index, QByteArrayView text);
    // set() for a cell that holds the empty text (as resize() makes them):
    // the cell is written without being read first. A load fills fresh
    // storage so, and each page is first touched by one write, where a read
    // first maps the system's zero page, which the write must then replace.
    void fillEmpty(size_t index, QByteArrayView text) { cells_[index] = pack(text); }
    // New cells are empty.
    //   {"a", "b"} resize(3) → {"a", "b", ""};  resize(1) → {"a"}
    void resize(size_t count);
    // index ≤ size(); the cells from index on move down by one.
    //   {"a", "b"} insert(1, " ") → {"a", " ", "b"}
    void insert(size_t index, QByteArrayView text);
    //   {"a", "b", "c"} erase(0) → {"b", "c"}
    void erase(size_t index);
    // Room for count cells, so that growing to count allocates nothing.
    void reserve(size_t count);
    // The cells of `from` take the place of those from index on, the column
    // growing as needed; `from` is left empty. Allocates, and so may fail,
    // only where reserve has not made room for index + from.size() cells.
    //   {"a", "b"} replace(1, {"x", "y"}) → {"a", "x", "y"}
    void replace(size_t index, CellColumn &&from);
    // Bytes held on the heap beyond the 16 per cell: the sum of the lengths
    // of the texts longer than 15 bytes.
    //   {"51.2345", 20-byte text} → 20
    size_t heapBytes() const;

private:
    // Up to 15 bytes in place with the length in the last byte; a longer
    // text is a heap block whose pointer and length sit in the first 12.
    struct Packed
    {
        alignas(8) unsigned char bytes[16];
    };
    static_assert(sizeof(Packed) == 16);
    static_assert(std::is_trivially_copyable_v<Packed>);

    static Packed pack(QByteArrayView text);
    static QByteArrayView view(const Packed &cell);
    static bool onHeap(const Packed &cell);
    static void release(Packed &cell);
    void releaseAll();

    // An all-zero cell is the empty text, so fresh storage holds empty
    // cells untouched, for the threads of a load to fill.
    std::vector<Packed, ZeroedAllocator<Packed>> cells_;
};
