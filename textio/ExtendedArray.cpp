/*
 * Packs the listed values into cells and compares arrays by the bytes of those cells.
 */
#include "textio/ExtendedArray.h"

ExtendedArray::ExtendedArray(std::initializer_list<Extended> values)
{
    cells_.reserve(values.size());
    for (const Extended value : values)
        cells_.push_back(pack(value));
}

bool operator==(const ExtendedArray &a, const ExtendedArray &b)
{
    // Two empty arrays are equal without memcmp, which must not be given a null pointer.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.cells_.data(), b.cells_.data(),
                                                             a.size() * ExtendedArray::Bytes) == 0);
}
