# Every real of the calculator is the 80-bit x87 extended format. Stop early,
# with a plain message, on a compiler whose long double is something else.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
#include <limits>
static_assert(std::numeric_limits<long double>::digits == 64);
static_assert(std::numeric_limits<long double>::max_exponent == 16384);
int main() { return 0; }
" TTEST_LONG_DOUBLE_IS_X87_EXTENDED)
if(NOT TTEST_LONG_DOUBLE_IS_X87_EXTENDED)
    message(FATAL_ERROR
        "This compiler's long double is not the 80-bit x87 extended format "
        "(64-bit significand). Build with GCC or Clang on x86-64.")
endif()
