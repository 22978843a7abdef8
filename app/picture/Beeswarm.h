#pragma once

#include <span>
#include <vector>

// A beeswarm: dots of the given diameter at fixed positions along the value
// axis (ascending), each moved sideways by the least offset at which it
// overlaps no dot placed before it; where both sides are free alike, the
// sides take turns. Offsets are in the same units as the positions.
//   positions {0, 0, 0}, diameter 1 → offsets {0, 1, -1}
//   positions {0, 5}, diameter 1    → offsets {0, 0}
std::vector<double> SwarmOffsets(std::span<const double> positions, double diameter);
