# Strict warnings and exact floating point for every target of ours.
# -ffp-contract=off keeps a*b+c as two roundings; nothing here may use -ffast-math.
function(ttest_strict target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion
        -ffp-contract=off -fno-fast-math)
endfunction()
