#!/usr/bin/env bash
# The coach in a browser: masumekuri.html built with Debian's emscripten, as the README
# says, then tested in headless Chromium through WebDriver against the console coach
# (tests/web/page_test.py), the engine's strike records and the generator. The screenshots
# stay in build-web (page-360.png, page-report-*.png).
set -euo pipefail
cd "$(dirname "$0")/.."

. .ci/packages.sh
need_build_tools
need libgtest-dev test -f /usr/include/gtest/gtest.h
need libgmock-dev test -f /usr/include/gmock/gmock.h
need emscripten command -v emcmake
need chromium command -v chromium
need chromium-driver command -v chromedriver
need python3-selenium /usr/bin/python3 -c 'import selenium'
need fonts-noto-cjk test -d /usr/share/fonts/opentype/noto
install_needed

# Debian's emscripten runs its JavaScript optimizer with node, which finds Debian's acorn
# only on this path when the node first on PATH is not Debian's.
export NODE_PATH=/usr/share/nodejs

# The page's tests also run the engine's strike records natively, a test program.
cmake -S . -B build -DBUILD_TESTING=ON -DMASUMEKURI_WERROR=ON >/dev/null
release_programs masumekuri masumekuri-gen strike_records
emcmake cmake -S . -B build-web -DMASUMEKURI_WERROR=ON >/dev/null
cmake --build build-web -j"$(nproc)" >/dev/null

size=$(stat -c %s build-web/masumekuri.html)
[ "$size" -le 1048576 ] || { echo "build-web/masumekuri.html: $size bytes, more than 1 MB" >&2; exit 1; }
echo "build-web/masumekuri.html: $size bytes"

timeout 900 /usr/bin/python3 tests/web/page_test.py build-web/masumekuri.html build/masumekuri . \
    build-web build/tests/strike_records build/masumekuri-gen
timeout 300 /usr/bin/python3 tests/web/play_test.py build-web/masumekuri.html build/masumekuri . build-web
echo "the page in headless Chromium: the console's transcript, the steps drawn from the engine's" \
    "records, the hint card, the keys, the endings, inputs that must not kill it, both schemes;" \
    "play mode"
