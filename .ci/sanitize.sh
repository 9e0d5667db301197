#!/usr/bin/env bash
# Checked runs: every test under AddressSanitizer and UndefinedBehaviorSanitizer, where
# any finding fails the run, then the real programs under valgrind memcheck.
set -euo pipefail
cd "$(dirname "$0")/.."

. .ci/packages.sh
need_build_tools
need_clang asan ubsan_standalone
need valgrind command -v valgrind
need libgtest-dev test -f /usr/include/gtest/gtest.h
need libgmock-dev test -f /usr/include/gmock/gmock.h
install_needed
jobs=$(nproc)

# 1. The whole test suite, sanitized and with the code's asserts on (MASUMEKURI_SANITIZE
# undoes NDEBUG), built with clang (g++ 12 with -fsanitize=address warns wrongly about a
# test's own operator new and delete). A sanitizer that finds
# something aborts the process, so its status (134) cannot pass for one of the
# program's own (0, 1, 2).
echo "+ sanitizer build and tests"
cmake -S . -B build-sanitize -DCMAKE_CXX_COMPILER="$CLANG_CXX" -DMASUMEKURI_SANITIZE=ON \
    -DBUILD_TESTING=ON -DMASUMEKURI_WERROR=ON
cmake --build build-sanitize -j"$jobs" --target masumekuri masumekuri-rate masumekuri-gen \
    unit_tests e2e_tests solver_search_tests
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1
export UBSAN_OPTIONS=abort_on_error=1:halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan-suppressions.txt:print_suppressions=0"
# The page's browser tests test the WebAssembly build, not this one: .ci/web.sh runs them.
ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j"$jobs" -E '^page_in_the_browser$'

# 2. The real program under memcheck, the shared Release build, without a terminal: every
# pause passes, so it narrates to the end and exits with 1. One run per sample puzzle,
# which between them take every elimination and both endings.
echo "+ valgrind memcheck"
release_programs
out=build/valgrind
mkdir -p "$out"
for puzzle in puzzles/*.txt; do
    status=0
    setsid --wait valgrind --quiet --error-exitcode=99 --leak-check=full \
        --errors-for-leak-kinds=definite,indirect,possible --track-origins=yes \
        ./build/masumekuri "$puzzle" </dev/null >"$out"/narration.out || status=$?
    if [ "$status" -ne 1 ]; then
        echo "valgrind on $puzzle: exit status $status, expected 1 (99: memcheck errors)" >&2
        exit 1
    fi
    echo "valgrind on $puzzle: clean, $(wc -c <"$out"/narration.out) bytes of narration"
done

# 3. The rater under memcheck: every sample, the grids and the collection, in one run.
status=0
valgrind --quiet --error-exitcode=99 --leak-check=full \
    --errors-for-leak-kinds=definite,indirect,possible --track-origins=yes \
    ./build/masumekuri-rate puzzles/*.txt >"$out"/ratings.csv || status=$?
if [ "$status" -ne 0 ]; then
    echo "valgrind on masumekuri-rate: exit status $status, expected 0 (99: memcheck errors)" >&2
    exit 1
fi
echo "valgrind on masumekuri-rate: clean, $(($(wc -l <"$out"/ratings.csv) - 1)) puzzles rated"

# 4. The generator under memcheck: puzzles of every kind the narration check tells apart.
for needs in singles box-line hidden-pairs; do
    status=0
    valgrind --quiet --error-exitcode=99 --leak-check=full \
        --errors-for-leak-kinds=definite,indirect,possible --track-origins=yes \
        ./build/masumekuri-gen --count 5 --needs "$needs" --seed 1 \
        >"$out"/generated.txt || status=$?
    if [ "$status" -ne 0 ]; then
        echo "valgrind on masumekuri-gen --needs $needs: exit status $status, expected 0" >&2
        exit 1
    fi
done
echo "valgrind on masumekuri-gen: clean"

# 5. The sheets under memcheck: the samples (among them one with more than one solution and
# one with none: status 1) and a title that goes through the conversion to UTF-8.
status=0
valgrind --quiet --error-exitcode=99 --leak-check=full \
    --errors-for-leak-kinds=definite,indirect,possible --track-origins=yes \
    ./build/masumekuri-sheet --title 'ボックス・ライン' puzzles/*.txt \
    >"$out"/sheet.html || status=$?
if [ "$status" -ne 1 ]; then
    echo "valgrind on masumekuri-sheet: exit status $status, expected 1 (99: memcheck errors)" >&2
    exit 1
fi
echo "valgrind on masumekuri-sheet: clean, $(grep -o 'data-puzzle=' "$out"/sheet.html | wc -l) puzzles drawn"
