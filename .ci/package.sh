#!/usr/bin/env bash
# What a user installs: the manual pages pass the linters; `cmake --install` puts every
# file where it belongs; the Debian package holds the same files (in Debian's shape),
# installs, runs (the coach, the rater and the generator), has its pages found by man,
# removes cleanly, and lintian finds neither an error nor a warning in it. Checks every
# page under doc/man and every installed file, whoever added them.
set -euo pipefail
cd "$(dirname "$0")/.."

. .ci/packages.sh
need_build_tools
need groff-base command -v groff
need man-db command -v man
# CPack's Debian generator finds the program's library dependencies with these two.
need dpkg-dev command -v dpkg-shlibdeps
need file command -v file
need lintian command -v lintian
# localedef makes the Japanese locale the installed program is asked to speak in.
need locales test -f /usr/share/i18n/locales/ja_JP -a -f /usr/share/i18n/charmaps/UTF-8.gz
install_needed

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs a command that must succeed and write nothing on standard error.
quietly() {
    local what=$1
    shift
    if ! "$@" >"$work/out" 2>"$work/err" || [ -s "$work/err" ]; then
        echo "$what: failed or warned:" >&2
        cat "$work/err" >&2
        exit 1
    fi
}

echo "+ manual pages"
shopt -s nullglob
english_pages=(doc/man/*.[1-9])
japanese_pages=(doc/man/ja/*.[1-9])
shopt -u nullglob
[ ${#english_pages[@]} -gt 0 ] && [ ${#japanese_pages[@]} -gt 0 ] ||
    { echo "no manual pages under doc/man" >&2; exit 1; }
for page in "${english_pages[@]}"; do
    quietly "groff $page" groff -man -ww -z "$page"
    for locale in C C.UTF-8; do
        quietly "man -l $page ($locale)" env LC_ALL=$locale MANWIDTH=80 man -l "$page"
    done
    echo "$page: clean"
done
# The Japanese pages are UTF-8: they render on a UTF-8 terminal only.
for page in "${japanese_pages[@]}"; do
    quietly "man -l $page" env LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$page"
    echo "$page: clean"
done

echo "+ the maintainer unnamed"
# Built as root with neither -DMASUMEKURI_MAINTAINER nor DEBFULLNAME and DEBEMAIL: a
# placeholder that lintian takes (not root@host), and one line that says how to name it.
env -u DEBFULLNAME -u DEBEMAIL -u NAME -u EMAIL cmake -S . -B "$work/unnamed" -DBUILD_TESTING=OFF \
    >"$work/unnamed.log" 2>&1 || { cat "$work/unnamed.log"; exit 1; }
[ "$(grep -c -- '-DMASUMEKURI_MAINTAINER=' "$work/unnamed.log")" = 1 ] ||
    { echo "configuring with no maintainer named does not say how to name one" >&2; exit 1; }
grep -qF 'CPACK_DEBIAN_PACKAGE_MAINTAINER "Unnamed builder <unnamed@masumekuri.invalid>"' \
    "$work/unnamed/CPackConfig.cmake" || { echo "no placeholder maintainer" >&2; exit 1; }
grep -F -- '-DMASUMEKURI_MAINTAINER=' "$work/unnamed.log"

echo "+ building the program and its Debian package"
# With the hardening flags Debian builds its own packages with, and CI as the builder
# named in the Maintainer field (unless the environment names one, as for dch).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
maintainer="${DEBFULLNAME:-masumekuri CI} <${DEBEMAIL:-ci@masumekuri.invalid}>"
page=$(page_if_emscripten)
cmake -S . -B build-package -DMASUMEKURI_WERROR=ON -DCMAKE_INSTALL_PREFIX=/usr \
    -DMASUMEKURI_MAINTAINER="$maintainer" -DMASUMEKURI_PAGE="$page" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build build-package -j"$(nproc)"
(cd build-package && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls build-package/masumekuri_*.deb)
echo "$deb: $(stat -c %s "$deb") bytes"

echo "+ the install (DESTDIR)"
DESTDIR="$work/stage" cmake --install build-package >/dev/null
(cd "$work/stage" && find . -type f | sed 's|^\./||' | sort) >"$work/installed"
(cd "$work/stage" && find . | sort)
for file in usr/games/masumekuri usr/games/masumekuri-rate usr/games/masumekuri-gen usr/games/masumekuri-sheet \
    usr/games/masumekuri-print \
    usr/share/man/man6/masumekuri.6 usr/share/man/ja/man6/masumekuri.6 \
    usr/share/man/man6/masumekuri-rate.6 usr/share/man/ja/man6/masumekuri-rate.6 \
    usr/share/man/man6/masumekuri-gen.6 usr/share/man/ja/man6/masumekuri-gen.6 \
    usr/share/man/man6/masumekuri-sheet.6 usr/share/man/ja/man6/masumekuri-sheet.6 \
    usr/share/man/man6/masumekuri-print.6 usr/share/man/ja/man6/masumekuri-print.6 \
    usr/share/doc/masumekuri/README.md usr/share/doc/masumekuri/README.ja.md \
    usr/share/doc/masumekuri/doc/sheet-page1.png usr/share/doc/masumekuri/doc/sheet-page1.ja.png \
    usr/share/doc/masumekuri/LICENSE usr/share/doc/masumekuri/puzzles/singles.txt \
    usr/share/locale/ja/LC_MESSAGES/masumekuri.mo; do
    grep -qx "$file" "$work/installed" || { echo "the install lacks $file" >&2; exit 1; }
done
if [ -n "$page" ]; then
    cmp -s "$page" "$work/stage/usr/share/games/masumekuri/masumekuri.html" ||
        { echo "the install lacks the coach's page, usr/share/games/masumekuri/masumekuri.html" >&2; exit 1; }
fi

# The package holds what the install holds, manual pages compressed, plus the copyright
# file and the changelog that Debian asks for.
{
    sed -E 's|^(usr/share/man/.*)$|\1.gz|' "$work/installed"
    echo usr/share/doc/masumekuri/copyright
    echo usr/share/doc/masumekuri/changelog.gz
} | sort >"$work/expected"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort >"$work/packaged"
if ! diff "$work/expected" "$work/packaged"; then
    echo "$deb does not hold what the install does (< install, > package)" >&2
    exit 1
fi
dpkg-deb --field "$deb" Section Depends Maintainer
[ "$(dpkg-deb --field "$deb" Maintainer)" = "$maintainer" ] ||
    { echo "$deb: the Maintainer field is not \"$maintainer\"" >&2; exit 1; }
# The description names every program the package installs.
description=$(dpkg-deb --field "$deb" Description)
for program in $(cd "$work/stage/usr/games" && ls); do
    grep -qw -- "$program" <<<"$description" ||
        { echo "$deb: the description does not name $program" >&2; exit 1; }
done

echo "+ installing the package"
# Some minimal images tell dpkg to leave out manual pages, documents and message
# catalogues; not these.
dpkg --path-include='/usr/share/man/*' --path-include='/usr/share/doc/masumekuri/*' \
    --path-include='/usr/share/locale/ja/LC_MESSAGES/masumekuri.mo' -i "$deb"
iconv -f UTF-8 -t CP932 tests/expected/singles.txt >"$work/expected.out"
status=0
setsid -w /usr/games/masumekuri /usr/share/doc/masumekuri/puzzles/singles.txt \
    </dev/null >"$work/narration.out" || status=$?
if [ "$status" -ne 1 ] || ! cmp "$work/expected.out" "$work/narration.out"; then
    echo "the installed program: status $status (1 expected), narration above" >&2
    exit 1
fi
echo "/usr/games/masumekuri: narrated singles.txt to the end, status 1"
# Under a Japanese locale, made as a user makes it, every installed program finds the
# installed catalogue.
localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
for program in masumekuri masumekuri-rate masumekuri-gen masumekuri-sheet; do
    expected=tests/expected/help.ja.txt
    [ "$program" = masumekuri ] || expected=tests/expected/${program#masumekuri-}_help.ja.txt
    LANG=ja_JP.UTF-8 "/usr/games/$program" --help >"$work/help.out"
    cmp "$expected" "$work/help.out" ||
        { echo "/usr/games/$program --help under ja_JP.UTF-8 is not the Japanese help" >&2; exit 1; }
done
echo "/usr/games/masumekuri, masumekuri-rate, masumekuri-gen and masumekuri-sheet: Japanese help under ja_JP.UTF-8"
# The generator's puzzles, rated: each finished by the coach, with one solution.
/usr/games/masumekuri-gen --count 3 --needs box-line --seed 1 >"$work/made.txt"
/usr/games/masumekuri-rate "$work/made.txt" >"$work/rated.csv"
if [ "$(grep -c ',finished,yes,.*,1$' "$work/rated.csv")" -ne 3 ]; then
    cat "$work/made.txt" "$work/rated.csv"
    echo "the installed generator and rater: 3 finished puzzles with one solution expected" >&2
    exit 1
fi
echo "/usr/games/masumekuri-gen and masumekuri-rate: 3 puzzles made, rated finished and proper"
/usr/games/masumekuri-sheet "$work/made.txt" >"$work/sheet.html"
[ "$(grep -o 'data-solution="[1-9]*"' "$work/sheet.html" | wc -l)" -eq 3 ] ||
    { echo "the installed sheets: 3 answers expected" >&2; exit 1; }
echo "/usr/games/masumekuri-sheet: a sheet of the 3 puzzles with their answers"
for program in masumekuri masumekuri-rate masumekuri-gen masumekuri-sheet; do
    [ "$(man -w "$program")" = "/usr/share/man/man6/$program.6.gz" ]
    [ "$(man -w -L ja "$program")" = "/usr/share/man/ja/man6/$program.6.gz" ]
done
# Every installed page, as man finds it, renders without a warning.
while read -r page; do
    quietly "man $page" env LC_ALL=C.UTF-8 MANWIDTH=80 man -l "/$page.gz"
done < <(grep '^usr/share/man/' "$work/installed")
echo "man -w finds the English and the Japanese pages; all render cleanly"

echo "+ removing the package"
dpkg -r masumekuri
for path in /usr/games/masumekuri /usr/games/masumekuri-rate /usr/games/masumekuri-gen /usr/games/masumekuri-sheet \
    /usr/share/doc/masumekuri /usr/share/man/man6/masumekuri.6.gz \
    /usr/share/locale/ja/LC_MESSAGES/masumekuri.mo; do
    [ ! -e "$path" ] || { echo "$path is still there after dpkg -r" >&2; exit 1; }
done
echo "removed"

echo "+ lintian"
lintian --display-info --fail-on warning "$deb"
echo "lintian: no errors, no warnings"
