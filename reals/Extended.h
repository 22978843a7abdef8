#pragma once

#include <limits>

// The one real type of the calculator: the 80-bit x87 extended format
// (sign, 15-bit exponent, 64-bit significand with explicit integer bit).
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the x87 80-bit format with a 64-bit significand");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384,
              "Extended must have the x87 15-bit exponent");
