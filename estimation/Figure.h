#pragma once

#include <optional>

// One figure of the estimates: empty where the data leave it undefined or
// the distributions cannot give it, never a NaN or an infinity.
using Figure = std::optional<long double>;
