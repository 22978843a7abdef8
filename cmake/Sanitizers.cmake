# Checked builds of every target of ours (Qt is prebuilt and stays as it is).
#
#   TTEST_SANITIZE  AddressSanitizer and UndefinedBehaviorSanitizer. Any report
#                   ends the program with a failure, so a test that meets one fails.
#   TTEST_FUZZ      Coverage for libFuzzer on top (clang only); tests/fuzz then
#                   builds the fuzz targets, run by ctest -L fuzz.
#
# ttest_strict's -ffp-contract=off stays in force: only checks are added here.
option(TTEST_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TTEST_FUZZ "Build the libFuzzer targets (clang)" OFF)

if(TTEST_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TTEST_FUZZ needs clang (libFuzzer): configure with "
                        "-DCMAKE_CXX_COMPILER=clang++")
endif()

if(TTEST_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
    # What each test runs with: stop at the first report; leaks that only the
    # system libraries under Qt leave at exit are suppressed by name.
    set(TTEST_SANITIZER_ENVIRONMENT
        "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
        "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
endif()

if(TTEST_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
