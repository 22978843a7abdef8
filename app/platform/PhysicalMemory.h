#pragma once

#include <cstddef>

// The computer's physical memory in bytes, or 0 where the system does not
// say.
size_t PhysicalMemoryBytes();
