#pragma once

#include "estimation/Figure.h"

#include <boost/math/policies/error_handling.hpp>
#include <boost/math/policies/policy.hpp>

#include <stdexcept>

// What the estimates ask of Boost.Math: every error it finds (an argument
// outside the domain, a pole, an overflow, a series or a root search that did
// not converge, a rounding out of range, an indeterminate result) is thrown,
// and FigureOf makes it an empty figure; an underflow is 0, as it is in the
// arithmetic around it.
using FigurePolicy = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::throw_on_error>,
    boost::math::policies::pole_error<boost::math::policies::throw_on_error>,
    boost::math::policies::overflow_error<boost::math::policies::throw_on_error>,
    boost::math::policies::evaluation_error<boost::math::policies::throw_on_error>,
    boost::math::policies::rounding_error<boost::math::policies::throw_on_error>,
    boost::math::policies::indeterminate_result_error<boost::math::policies::throw_on_error>,
    boost::math::policies::underflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::denorm_error<boost::math::policies::ignore_error>>;

// The value as a figure: empty when it is infinite or NaN.
//   2.5 → 2.5   1/0 → empty   0/0 → empty
Figure DefinedFigure(long double value);

// The figure compute() gives: empty when it throws one of Boost.Math's
// errors under FigurePolicy, or gives a value that is not finite. Other
// failures (out of memory) go on to the caller.
//   [] { return cdf(students_t(4), 1.0L); } → 0.81305
//   [] { return cdf(students_t(-1), 1.0L); } → empty (a domain error)
template <typename Compute> Figure FigureOf(Compute compute)
{
    try {
        return DefinedFigure(compute());
    } catch (const std::domain_error &) { // domain, pole, indeterminate result
    } catch (const std::overflow_error &) {
    } catch (const boost::math::evaluation_error &) {
    } catch (const boost::math::rounding_error &) {
    }
    return std::nullopt;
}

// Both present: the figure of f(a, b); otherwise empty.
//   (2, 3, +) → 5   (empty, 3, +) → empty
template <typename Operation>
Figure CombineFigures(const Figure &a, const Figure &b, Operation operation)
{
    if (!a || !b)
        return std::nullopt;
    return DefinedFigure(operation(*a, *b));
}
