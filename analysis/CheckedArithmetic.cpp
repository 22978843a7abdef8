#include "analysis/CheckedArithmetic.h"

#include "textio/SystemErrors.h"

namespace checked::detail {

Extended NonFiniteResult(Extended result, Extended a, Extended b)
{
    if (std::isnan(result))
        throw EInvalidOp();
    if (std::isfinite(a) && std::isfinite(b))
        throw EOverflow();
    return result;
}

Extended NonFiniteQuotient(Extended result, Extended a, Extended b)
{
    if (std::isnan(result)) // 0/0 among others
        throw EInvalidOp();
    if (b == 0 && std::isfinite(a))
        throw EZeroDivide();
    if (std::isfinite(a) && std::isfinite(b))
        throw EOverflow();
    return result;
}

void RaiseInvalidOp()
{
    throw EInvalidOp();
}

} // namespace checked::detail
