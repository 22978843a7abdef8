#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <vector>

// A column of byte texts, compact enough for millions of rows: each cell is
// 16 bytes, holding a text of up to 15 bytes in place and a longer one on the
// heap. Cells are moved as plain bytes, so inserting or erasing at the top of
// a column is one memmove.
class CellColumn
{
public:
    CellColumn() = default;
    ~CellColumn();
    CellColumn(const CellColumn &other);
    CellColumn &operator=(const CellColumn &other);
    CellColumn(CellColumn &&other) noexcept;
    CellColumn &operator=(CellColumn &&other) noexcept;

    size_t size() const { return cells_.size(); }
    QByteArrayView at(size_t index) const;
    void set(size_t index, QByteArrayView text);
    // New cells are empty.
    void resize(size_t count);
    void insert(size_t index, QByteArrayView text);
    void erase(size_t index);
    // Bytes held on the heap beyond the 16 per cell.
    size_t heapBytes() const;

private:
    // Up to 15 bytes in place with the length in the last byte; a longer
    // text is a heap block whose pointer and length sit in the first 12.
    struct Packed
    {
        alignas(8) unsigned char bytes[16];
    };
    static_assert(sizeof(Packed) == 16);
    std::vector<Packed> cells_;
};
