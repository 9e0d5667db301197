#!/usr/bin/env bash
# The Windows programs: cross-compiled with MinGW-w64 (warnings are errors, as in every
# CI build) and packed in their zip; the zip is unpacked, and the unpacked programs run
# under Wine without a console, where every pause passes at once. The coach, on the
# unpacked sample puzzles, must narrate to the end and exit 1; the rater rates a sample
# and the generator makes puzzles from a seed. Each must write exactly what the Linux
# program writes, but for CR LF line ends: the generator's puzzles from a seed are the
# same on both.
# Then the Windows coach and the Linux one get the same keys, the Windows one through a
# real console (tests/windows/key_sessions.txt), and must still agree.
set -euo pipefail
cd "$(dirname "$0")/.."

. .ci/packages.sh
need_build_tools
need g++-mingw-w64-x86-64-win32 command -v x86_64-w64-mingw32-g++
need wine64 test -x /usr/lib/wine/wine64
install_needed

work=$(mktemp -d)
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
clean_up() {
    [ -d "$WINEPREFIX" ] && /usr/lib/wine/wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap clean_up EXIT

jobs=$(nproc)
echo "+ cross-compiling masumekuri.exe, masumekuri-rate.exe, masumekuri-gen.exe, masumekuri-sheet.exe and the zip"
page=$(page_if_emscripten)
cmake -S . -B build-ci-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DMASUMEKURI_WERROR=ON \
    -DMASUMEKURI_PAGE="$page" >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build build-ci-windows -j"$jobs"
rm -f build-ci-windows/masumekuri-*.zip
(cd build-ci-windows && cpack >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
zip=$(realpath build-ci-windows/masumekuri-*.zip)
echo "$zip: $(stat -c %s "$zip") bytes"
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$zip")
unpacked=$(ls -d "$work"/unpacked/masumekuri-*)
for file in masumekuri.exe masumekuri-rate.exe masumekuri-gen.exe masumekuri-sheet.exe README.md README.ja.md LICENSE \
    puzzles/singles.txt; do
    [ -f "$unpacked/$file" ] || { echo "$zip lacks $file" >&2; exit 1; }
done
if [ -n "$page" ]; then
    cmp -s "$page" "$unpacked/masumekuri.html" || { echo "$zip lacks the coach's page, masumekuri.html" >&2; exit 1; }
fi
(cd "$unpacked" && find . -type f | sort)

echo "+ the Linux programs to compare with, from the shared Release build"
release_programs

# $work/windows.out must be $work/linux.out with each line ended by CR LF.
same_output() {
    if [ "$(grep -c $'\r$' "$work/windows.out")" -ne "$(wc -l <"$work/windows.out")" ]; then
        echo "$1: the Windows program's lines do not all end with CR LF"
        return 1
    fi
    tr -d '\r' <"$work/windows.out" >"$work/windows.lf"
    if ! cmp "$work/linux.out" "$work/windows.lf"; then
        diff <(od -c "$work/linux.out") <(od -c "$work/windows.lf") | head -40
        return 1
    fi
}

# setsid: no controlling terminal, so neither program has a keyboard to wait for, and
# every pause passes at once. Both get the same arguments; a puzzle is one from the zip.
# The first argument names the program.
run_both() {
    local program=$1
    shift
    local shown="$program ${*#"$unpacked"/}" linux_status=0 windows_status=0
    setsid -w "./build/$program" "$@" </dev/null >"$work/linux.out" ||
        linux_status=$?
    setsid -w timeout 120 /usr/lib/wine/wine64 "$unpacked/$program.exe" "$@" \
        </dev/null >"$work/windows.out" 2>"$work/wine.err" || windows_status=$?
    if [ "$windows_status" -ne "$linux_status" ]; then
        echo "$shown: Windows program under Wine exited $windows_status, Linux's $linux_status"
        cat "$work/wine.err"
        return 1
    fi
    same_output "$shown" || return 1
    echo "$shown: exit status $windows_status, output identical to Linux's but for CR LF"
    last_status=$windows_status
}

echo "+ running both programs without a console"
last_status=
run_both masumekuri "$unpacked/puzzles/singles.txt"
[ "$last_status" -eq 1 ] || { echo "singles.txt did not narrate to the end"; exit 1; }
for puzzle in "$unpacked"/puzzles/*.txt; do
    [ "$(basename "$puzzle")" = singles.txt ] || run_both masumekuri "$puzzle"
done
for option in --help --version; do
    run_both masumekuri "$option"
    [ "$last_status" -eq 0 ] || { echo "$option did not exit with 0"; exit 1; }
done
run_both masumekuri-rate "$unpacked/puzzles/box_line.txt"
[ "$last_status" -eq 0 ] || { echo "the rater did not exit with 0"; exit 1; }
run_both masumekuri-gen --count 5 --needs box-line --seed 1
[ "$last_status" -eq 0 ] || { echo "the generator did not exit with 0"; exit 1; }
run_both masumekuri-sheet --title 'Box-line lesson' "$unpacked/puzzles/box_line.txt"
[ "$last_status" -eq 0 ] || { echo "the sheets did not exit with 0"; exit 1; }

# The keys, through the console itself: the Windows program runs on a pseudo console and
# gets each key as the console's key events (console_keys.exe, built here with MinGW), the
# Linux program gets the bytes a terminal sends (terminal_keys); both must then have
# written the same and ended alike. Wine's own _getch would drop the function keys.
echo "+ typing the same keys at both programs, through a pseudo console and a pseudo-terminal"
x86_64-w64-mingw32-g++ -std=c++17 -O2 -Wall -Wextra -Werror -municode -static \
    -o "$work/console_keys.exe" tests/windows/console_keys.cpp
g++ -std=c++17 -O2 -Wall -Wextra -Werror -o "$work/terminal_keys" tests/windows/terminal_keys.cpp \
    -lutil
keys_started=$SECONDS
sessions=0
puzzle="$unpacked/puzzles/singles.txt"
while IFS= read -r line; do
    case $line in '#'* | '') continue ;; esac
    name=${line%%:*}
    echo "${line#*:}" >"$work/keys.txt"
    linux=$("$work/terminal_keys" "$work/keys.txt" "$work/linux.out" ./build/masumekuri \
        "$puzzle") || { echo "$name: the Linux run failed"; exit 1; }
    windows=$(setsid -w timeout 120 /usr/lib/wine/wine64 "$work/console_keys.exe" "$work/keys.txt" \
        "$work/windows.out" "$work/windows.err" "$unpacked/masumekuri.exe" "$puzzle" </dev/null) ||
        { echo "$name: $windows"; cat "$work/windows.err"; exit 1; }
    if [ "$windows" != "$linux" ]; then
        echo "$name: the Windows program ended with ${windows#status }, Linux's with ${linux#status }"
        cat "$work/windows.err"
        exit 1
    fi
    same_output "$name" || exit 1
    echo "$name: $(wc -w <"$work/keys.txt") keys, exit ${linux#status }, the same output"
    sessions=$((sessions + 1))
done <tests/windows/key_sessions.txt
echo "$sessions key sessions in $((SECONDS - keys_started)) s"
