#include "analysis/CheckedArithmetic.h"

#include "textio/SystemErrors.h"

namespace checked::detail {

void RaiseFor(Extended result)
{
    if (std::isnan(result))
        throw EInvalidOp();
    throw EOverflow();
}

void RaiseForQuotient(Extended result, Extended divisor)
{
    // 0/0 is NaN and stays an invalid operation.
    if (!std::isnan(result) && divisor == 0)
        throw EZeroDivide();
    RaiseFor(result);
}

} // namespace checked::detail
