#pragma once

#include <cstddef>

// The processors this process may run on (its affinity), at least 1.
//   taskset -c 0-3 ttest … → 4
size_t UsableProcessors();
