#!/usr/bin/env bash
# A short, bounded libFuzzer run of each target in fuzz/, from its seed corpus; any
# crash, failed check, sanitizer finding or hang fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

. .ci/packages.sh
need cmake command -v cmake
need libc-bin command -v iconv
need_clang fuzzer asan
install_needed

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER="$CLANG_CXX" -DMASUMEKURI_FUZZ=ON \
    -DMASUMEKURI_SANITIZE=ON -DBUILD_TESTING=OFF -DMASUMEKURI_WERROR=ON
cmake --build build-fuzz -j"$(nproc)" --target fuzz_puzzle_reader fuzz_engine fuzz_rate_reader \
    fuzz_reader_layouts fuzz_solver

# New inputs go to a scratch directory; the seeds in fuzz/corpus stay as they are.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export UBSAN_OPTIONS=print_stacktrace=1
run() {  # target, runs, seconds
    echo "+ fuzz_$1: up to $2 runs or $3 s"
    mkdir -p "$scratch/$1"
    local log="$scratch/$1.log" status=0
    ./build-fuzz/fuzz/fuzz_"$1" -runs="$2" -max_total_time="$3" -timeout=10 -max_len=1024 \
        -artifact_prefix=build-fuzz/fuzz/"$1"- -print_final_stats=1 \
        "$scratch/$1" fuzz/corpus/"$1" >"$log" 2>&1 || status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 80 "$log" >&2
        echo "fuzz_$1 failed (status $status); the input is in build-fuzz/fuzz/$1-*" >&2
        exit 1
    fi
    grep -E '^(Done|stat::number_of_executed_units|stat::average_exec_per_sec)' "$log"
}
run puzzle_reader 500000 10
run engine 5000 20
run rate_reader 200000 10
run reader_layouts 100000 10
run solver 20000 20
