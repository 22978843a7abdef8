#include "sheets/CellColumn.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

constexpr size_t InPlaceMax = 15;
// The last byte of a cell: the length of an in-place text, or HeapTag.
constexpr size_t TagByte = 15;
constexpr unsigned char HeapTag = 0xFF;
constexpr size_t LengthOffset = sizeof(void *);
static_assert(LengthOffset + sizeof(uint32_t) <= TagByte);

char *heapBlock(const unsigned char *bytes)
{
    char *block;
    std::memcpy(&block, bytes, sizeof block);
    return block;
}

uint32_t heapLength(const unsigned char *bytes)
{
    uint32_t length;
    std::memcpy(&length, bytes + LengthOffset, sizeof length);
    return length;
}

} // namespace

CellColumn::Packed CellColumn::pack(QByteArrayView text)
{
    Packed cell{};
    const auto length = static_cast<size_t>(text.size());
    if (length <= InPlaceMax) {
        // An empty view may have no data pointer at all.
        if (length > 0)
            std::memcpy(cell.bytes, text.data(), length);
        cell.bytes[TagByte] = static_cast<unsigned char>(length);
        return cell;
    }
    if (length > std::numeric_limits<uint32_t>::max())
        throw std::length_error("a cell text must be shorter than 4 GiB");
    char *block = static_cast<char *>(std::malloc(length));
    if (!block)
        throw std::bad_alloc();
    std::memcpy(block, text.data(), length);
    const auto stored = static_cast<uint32_t>(length);
    std::memcpy(cell.bytes, &block, sizeof block);
    std::memcpy(cell.bytes + LengthOffset, &stored, sizeof stored);
    cell.bytes[TagByte] = HeapTag;
    return cell;
}

bool CellColumn::onHeap(const Packed &cell)
{
    return cell.bytes[TagByte] == HeapTag;
}

QByteArrayView CellColumn::view(const Packed &cell)
{
    if (onHeap(cell))
        return {heapBlock(cell.bytes), static_cast<qsizetype>(heapLength(cell.bytes))};
    return {reinterpret_cast<const char *>(cell.bytes),
            static_cast<qsizetype>(cell.bytes[TagByte])};
}

void CellColumn::release(Packed &cell)
{
    if (onHeap(cell))
        std::free(heapBlock(cell.bytes));
}

void CellColumn::releaseAll()
{
    for (Packed &cell : cells_)
        release(cell);
}

CellColumn::~CellColumn()
{
    releaseAll();
}

// Delegating makes the object complete before the loop, so a copy that fails
// half-way is destroyed and frees the blocks it had already made.
CellColumn::CellColumn(const CellColumn &other) : CellColumn()
{
    cells_.reserve(other.cells_.size());
    for (const Packed &cell : other.cells_)
        cells_.push_back(onHeap(cell) ? pack(view(cell)) : cell);
}

CellColumn &CellColumn::operator=(const CellColumn &other)
{
    CellColumn copy(other);
    std::swap(cells_, copy.cells_);
    return *this;
}

CellColumn::CellColumn(CellColumn &&other) noexcept : cells_(std::exchange(other.cells_, {})) {}

CellColumn &CellColumn::operator=(CellColumn &&other) noexcept
{
    if (this != &other) {
        releaseAll();
        cells_ = std::exchange(other.cells_, {});
    }
    return *this;
}

QByteArrayView CellColumn::at(size_t index) const
{
    return view(cells_[index]);
}

void CellColumn::set(size_t index, QByteArrayView text)
{
    // Packed before the old text is freed: the text may be that very cell.
    const Packed fresh = pack(text);
    release(cells_[index]);
    cells_[index] = fresh;
}

void CellColumn::reserve(size_t count)
{
    // Room to spare, so the row button after a large load does not have to
    // copy the whole column to grow it.
    if (count > cells_.capacity())
        cells_.reserve(count + count / 16 + 16);
}

void CellColumn::resize(size_t count)
{
    for (size_t i = count; i < cells_.size(); ++i)
        release(cells_[i]);
    reserve(count);
    cells_.resize(count);
}

void CellColumn::replace(size_t index, CellColumn &&from)
{
    const size_t end = index + from.cells_.size();
    if (end > cells_.size())
        resize(end);
    for (size_t i = 0; i < from.cells_.size(); ++i) {
        release(cells_[index + i]);
        cells_[index + i] = from.cells_[i];
    }
    // The blocks are this column's now.
    from.cells_.clear();
}

void CellColumn::insert(size_t index, QByteArrayView text)
{
    // Packed before the vector may move: the text may lie in this column.
    Packed fresh = pack(text);
    try {
        cells_.insert(cells_.begin() + static_cast<std::ptrdiff_t>(index), fresh);
    } catch (...) {
        release(fresh);
        throw;
    }
}

void CellColumn::erase(size_t index)
{
    release(cells_[index]);
    cells_.erase(cells_.begin() + static_cast<std::ptrdiff_t>(index));
}

size_t CellColumn::heapBytes() const
{
    size_t total = 0;
    for (const Packed &cell : cells_)
        if (onHeap(cell))
            total += heapLength(cell.bytes);
    return total;
}
