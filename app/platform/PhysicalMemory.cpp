/*
 * Multiplies the system's page count by its page size; sysconf answers -1 for a figure it cannot
 * give, which becomes 0 here.
 */
#include "app/platform/PhysicalMemory.h"

#include <limits>
#include <unistd.h>

size_t PhysicalMemoryBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    const auto count = static_cast<size_t>(pages);
    const auto size = static_cast<size_t>(pageSize);
    // Tested by division, as the product itself could wrap around; a larger total is capped.
    if (count > std::numeric_limits<size_t>::max() / size)
        return std::numeric_limits<size_t>::max();
    return count * size;
}
