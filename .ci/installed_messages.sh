#!/usr/bin/env bash
# The programs speak Japanese wherever they are installed, not only in the place the build
# was configured for: installed with `cmake --install --prefix` into a temporary folder,
# and from the Debian package made as the README says (the build folder of the README's
# lines, configured with no install prefix, so for /usr/local, then `cpack -G DEB` in it;
# CI's warnings as errors and tests change neither), unpacked with
# `dpkg-deb -x`. Each of the four programs must print its Japanese --help under
# ja_JP.UTF-8.
set -euo pipefail
cd "$(dirname "$0")/.."

. .ci/packages.sh
need_build_tools
# CPack's Debian generator finds the program's library dependencies with these two.
need dpkg-dev command -v dpkg-shlibdeps
need file command -v file
need locales test -f /usr/share/i18n/locales/ja_JP -a -f /usr/share/i18n/charmaps/UTF-8.gz
install_needed

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build=build

# Were the catalogue in the configured place, the programs would find it there and the
# checks below would prove nothing.
configured=/usr/local/share/locale/ja/LC_MESSAGES/masumekuri.mo
[ ! -e "$configured" ] || { echo "$configured exists: remove it first" >&2; exit 1; }

# The Japanese locale, made as the tests make it, in a folder of its own.
mkdir "$work/locales"
localedef -c -i ja_JP -f UTF-8 "$work/locales/ja_JP.UTF-8" >/dev/null 2>&1 || true
japanese=(env LOCPATH="$work/locales" LANG=ja_JP.UTF-8 LANGUAGE= LC_ALL= LC_MESSAGES=)
[ "$("${japanese[@]}" locale charmap 2>/dev/null)" = UTF-8 ] ||
    { echo "localedef could not make ja_JP.UTF-8" >&2; exit 1; }

# The four programs in the games folder given.
check_japanese_help() {
    local where=$1 games=$2 program expected
    for program in masumekuri masumekuri-rate masumekuri-gen masumekuri-sheet; do
        expected=tests/expected/help.ja.txt
        [ "$program" = masumekuri ] || expected=tests/expected/${program#masumekuri-}_help.ja.txt
        "${japanese[@]}" "$games/$program" --help >"$work/help.out"
        cmp -s "$expected" "$work/help.out" || {
            diff "$expected" "$work/help.out" || true
            echo "$where: $program --help under ja_JP.UTF-8 is not the Japanese help" >&2
            exit 1
        }
    done
    echo "$where: the four programs print the Japanese help under ja_JP.UTF-8"
}

echo "+ the build folder the README's lines make"
release_programs

echo "+ cmake --install $build --prefix (a temporary folder)"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
check_japanese_help "cmake --install --prefix" "$work/prefix/games"

echo "+ cpack -G DEB in $build, unpacked with dpkg-deb -x"
(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$build"/masumekuri_*.deb)
dpkg-deb -x "$deb" "$work/unpacked"
check_japanese_help "$(basename "$deb") unpacked" "$work/unpacked/usr/games"
rm -f "$deb"
