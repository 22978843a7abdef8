/*
 * One finiteness test decides whether a computed value becomes a figure.
 */
#include "estimation/DefinedFigure.h"

#include <cmath>

Figure DefinedFigure(long double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}
