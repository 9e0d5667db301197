#!/usr/bin/env bash
# The Windows program: cross-compiled with MinGW-w64 (warnings are errors, as in every
# build), then run under Wine without a console, where every pause passes at once, on
# a sample puzzle. It must narrate to the end, exit 1, and write exactly what the Linux
# program writes, but for CR LF line ends.
set -euo pipefail
cd "$(dirname "$0")/.."

. .ci/packages.sh
need cmake command -v cmake
need g++ command -v g++
need libc-bin command -v iconv
need util-linux command -v setsid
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
echo "+ cross-compiling masumekuri.exe"
cmake -S . -B build-ci-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DBUILD_TESTING=OFF \
    >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build build-ci-windows -j"$jobs" --target masumekuri

echo "+ building the Linux program to compare with"
cmake -S . -B build-ci-posix -DBUILD_TESTING=OFF >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log"; exit 1; }
cmake --build build-ci-posix -j"$jobs" --target masumekuri

# setsid: no controlling terminal, so neither program has a keyboard to wait for, and
# every pause passes at once.
run_both() {
    local puzzle=$1 linux_status=0 windows_status=0
    setsid -w ./build-ci-posix/masumekuri "$puzzle" </dev/null >"$work/linux.out" ||
        linux_status=$?
    setsid -w timeout 120 /usr/lib/wine/wine64 build-ci-windows/masumekuri.exe "$puzzle" \
        </dev/null >"$work/windows.out" 2>"$work/wine.err" || windows_status=$?
    if [ "$windows_status" -ne "$linux_status" ]; then
        echo "$puzzle: Windows program under Wine exited $windows_status, Linux's $linux_status"
        cat "$work/wine.err"
        return 1
    fi
    if [ "$(grep -c $'\r$' "$work/windows.out")" -ne "$(wc -l <"$work/windows.out")" ]; then
        echo "$puzzle: the Windows program's lines do not all end with CR LF"
        return 1
    fi
    tr -d '\r' <"$work/windows.out" >"$work/windows.lf"
    if ! cmp "$work/linux.out" "$work/windows.lf"; then
        diff <(od -c "$work/linux.out") <(od -c "$work/windows.lf") | head -40
        return 1
    fi
    echo "$puzzle: exit status $windows_status, output identical to Linux's but for CR LF"
    last_status=$windows_status
}

echo "+ running both programs on the sample puzzles without a console"
last_status=
run_both puzzles/singles.txt
[ "$last_status" -eq 1 ] || { echo "puzzles/singles.txt did not narrate to the end"; exit 1; }
for puzzle in puzzles/*.txt; do
    [ "$puzzle" = puzzles/singles.txt ] || run_both "$puzzle"
done
