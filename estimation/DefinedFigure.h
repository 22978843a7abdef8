#pragma once

#include "estimation/Estimates.h"

#include <boost/math/policies/policy.hpp>

// What the estimates ask of Boost.Math: no exception and no errno, whatever
// the data; a result that is not a finite number becomes an empty figure.
using QuietPolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::underflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::denorm_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>,
    boost::math::policies::rounding_error<boost::math::policies::ignore_error>,
    boost::math::policies::indeterminate_result_error<boost::math::policies::ignore_error>>;

// The value as a figure: empty when it is infinite or NaN.
//   2.5 → 2.5   1/0 → empty   0/0 → empty
Figure DefinedFigure(long double value);

// Both present: the figure of f(a, b); otherwise empty.
//   (2, 3, +) → 5   (empty, 3, +) → empty
template <typename Operation>
Figure CombineFigures(const Figure &a, const Figure &b, Operation operation)
{
    if (!a || !b)
        return std::nullopt;
    return DefinedFigure(operation(*a, *b));
}
