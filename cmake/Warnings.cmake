# Strict warnings and exact floating point for every target of ours.
# -ffp-contract=off keeps a*b+c as two roundings; nothing here may use -ffast-math.
#
# TTEST_WERROR makes any warning of ours fail the build, as the test run
# (scripts/run-tests.sh) has it for all its builds; a build of one's own
# keeps warnings as warnings unless it is asked for.
option(TTEST_WERROR "Fail the build on any compiler warning in our targets" OFF)

function(ttest_strict target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion
        -ffp-contract=off -fno-fast-math)
    set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR ${TTEST_WERROR})
endfunction()
