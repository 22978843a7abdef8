#!/usr/bin/env bash
# The whole test run, stopping at the first failure: installs what is
# missing, checks that every C++ file is as clang-format 14 lays it out with
# the checked-in .clang-format, then builds and tests three ways, where any
# compiler warning fails the build (TTEST_WERROR):
#   build        the normal build, every test
#   build-asan   AddressSanitizer and UndefinedBehaviorSanitizer, every test
#   build-fuzz   clang and libFuzzer, each fuzz target for a short fixed run
# and closes with the tests of all three added up.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# Debian 12's clang-format is version 14; another version lays some code out
# differently. Each file it would change is named with the change.
git ls-files -z -- '*.h' '*.cpp' | xargs -0 -r clang-format-14 --dry-run --Werror

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

cmake -S . -B build -G Ninja -DTTEST_WERROR=ON
cmake --build build
ctest --test-dir build --output-on-failure | tee "$logs/build"

cmake -S . -B build-asan -G Ninja -DTTEST_SANITIZE=ON -DTTEST_BUILD_BENCH=OFF -DTTEST_WERROR=ON
cmake --build build-asan
ctest --test-dir build-asan --output-on-failure | tee "$logs/asan"

cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DTTEST_SANITIZE=ON -DTTEST_FUZZ=ON -DTTEST_BUILD_BENCH=OFF -DTTEST_WERROR=ON
cmake --build build-fuzz --target fuzzers
ctest --test-dir build-fuzz -L fuzz -j3 --output-on-failure | tee "$logs/fuzz"

# Each ctest run ends with "...tests passed, N tests failed out of M".
total=0
for count in $(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$logs"/*); do
    total=$((total + count))
done
echo "total: $total passed, 0 failed"
