#!/usr/bin/env bash
# The page's browser tests, as CTest runs them: the page built with emscripten in a folder
# of its own, then tests/web/page_test.py against the console coach, the engine's strike
# records and the generator, and tests/web/play_test.py (play mode) against the console.
#   run_page_tests.sh SOURCE-DIR OUTPUT-DIR CONSOLE STRIKE-RECORDS GENERATOR
set -euo pipefail
source=$1
output=$2
export NODE_PATH=/usr/share/nodejs
mkdir -p "$output"
emcmake cmake -S "$source" -B "$output/build" -DMASUMEKURI_WERROR=ON >/dev/null
cmake --build "$output/build" -j2 >/dev/null
/usr/bin/python3 "$source/tests/web/page_test.py" "$output/build/masumekuri.html" "$3" \
    "$source" "$output" "$4" "$5"
exec /usr/bin/python3 "$source/tests/web/play_test.py" "$output/build/masumekuri.html" "$3" \
    "$source" "$output"
