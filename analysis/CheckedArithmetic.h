#pragma once

#include "textio/Extended.h"

#include <cmath>

// Extended arithmetic that reports its failures at the operation itself:
// 0/0 or a NaN result → EInvalidOp; non-zero / 0 → EZeroDivide; an infinite
// result from finite operands → EOverflow. Underflow and inexact results are
// no failure. Each operation rounds once to Extended.
//   Div(1, 3) → 1/3   Div(0, 0) → EInvalidOp   Div(-1, 0) → EZeroDivide
//   Mul(max, 2) → EOverflow   Mul(min, min) → 0   Sqrt(-1) → EInvalidOp
//
// The operations run millions of times per report, so the finite case is an
// inline test and only a non-finite result leaves for the classification.
namespace checked {

namespace detail {
// A non-finite sum, difference or product: raises its failure, or returns it
// when an operand was infinite already.
Extended NonFiniteResult(Extended result, Extended a, Extended b);
// The same for a quotient a / b, where b = 0 is a division by zero.
Extended NonFiniteQuotient(Extended result, Extended a, Extended b);
[[noreturn]] void RaiseInvalidOp();
} // namespace detail

inline Extended Add(Extended a, Extended b)
{
    const Extended result = a + b;
    return std::isfinite(result) ? result : detail::NonFiniteResult(result, a, b);
}

inline Extended Sub(Extended a, Extended b)
{
    const Extended result = a - b;
    return std::isfinite(result) ? result : detail::NonFiniteResult(result, a, b);
}

inline Extended Mul(Extended a, Extended b)
{
    const Extended result = a * b;
    return std::isfinite(result) ? result : detail::NonFiniteResult(result, a, b);
}

inline Extended Div(Extended a, Extended b)
{
    const Extended result = a / b;
    return std::isfinite(result) ? result : detail::NonFiniteQuotient(result, a, b);
}

// Correctly rounded; a negative operand is an invalid operation.
inline Extended Sqrt(Extended a)
{
    const Extended result = std::sqrt(a);
    if (std::isnan(result))
        detail::RaiseInvalidOp();
    return result;
}

} // namespace checked
