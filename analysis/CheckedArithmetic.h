#pragma once

#include "reals/Extended.h"

#include <cmath>

// Extended arithmetic that reports its failures at the operation itself:
// 0/0 or another NaN result → EInvalidOp; non-zero / 0 → EZeroDivide; any
// other infinite result → EOverflow. Underflow, denormals and inexact results
// are no failure. Each operation rounds once to Extended. Operands are finite:
// they come from parsed texts or from earlier checked operations.
//   Div(1, 3) → 1/3   Div(0, 0) → EInvalidOp   Div(-1, 0) → EZeroDivide
//   Mul(max, 2) → EOverflow   Mul(min, min) → 0   Sqrt(-1) → EInvalidOp
//
// The operations run millions of times per report, so the finite case is one
// inline test and only a failure leaves for the out-of-line raise.
namespace checked {

namespace detail {
// Raises the failure of a non-finite result: NaN → EInvalidOp, else EOverflow.
[[noreturn]] void RaiseFor(Extended result);
// The same for a quotient, where a divisor of 0 makes it EZeroDivide.
[[noreturn]] void RaiseForQuotient(Extended result, Extended divisor);
} // namespace detail

inline Extended Add(Extended a, Extended b)
{
    const Extended result = a + b;
    if (!std::isfinite(result))
        detail::RaiseFor(result);
    return result;
}

inline Extended Sub(Extended a, Extended b)
{
    const Extended result = a - b;
    if (!std::isfinite(result))
        detail::RaiseFor(result);
    return result;
}

inline Extended Mul(Extended a, Extended b)
{
    const Extended result = a * b;
    if (!std::isfinite(result))
        detail::RaiseFor(result);
    return result;
}

inline Extended Div(Extended a, Extended b)
{
    const Extended result = a / b;
    if (!std::isfinite(result))
        detail::RaiseForQuotient(result, b);
    return result;
}

// Correctly rounded; a negative operand is an invalid operation.
inline Extended Sqrt(Extended a)
{
    const Extended result = std::sqrt(a);
    if (std::isnan(result))
        detail::RaiseFor(result);
    return result;
}

} // namespace checked
