#pragma once

#include "textio/Extended.h"

// Extended arithmetic that reports its failures at the operation itself:
// 0/0 or a NaN result → EInvalidOp; non-zero / 0 → EZeroDivide; an infinite
// result from finite operands → EOverflow. Underflow and inexact results are
// no failure. Each operation rounds once to Extended.
namespace checked {
Extended Add(Extended a, Extended b);
Extended Sub(Extended a, Extended b);
Extended Mul(Extended a, Extended b);
Extended Div(Extended a, Extended b);
Extended Sqrt(Extended a);
} // namespace checked
