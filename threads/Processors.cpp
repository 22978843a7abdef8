/*
 * Counts the bits of the affinity mask; a failed call gives 1.
 */
#include "threads/Processors.h"

#include <sched.h>

#include <algorithm>

size_t UsableProcessors()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    return static_cast<size_t>(std::max(1, CPU_COUNT(&set)));
}
