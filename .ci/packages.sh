# Sourced by the CI scripts: `need PACKAGE TEST...` notes a Debian package whose test
# command fails; `install_needed` installs them all at once (apt-get update only then).
missing_packages=()

need() {
    local package=$1
    shift
    "$@" >/dev/null 2>&1 || missing_packages+=("$package")
}

# What every script that builds and runs the program needs: the build, the Shift_JIS
# texts (iconv), the message catalogues (msgfmt), runs without a controlling terminal
# (setsid) and the sheets' QR codes (libqrencode).
need_build_tools() {
    need cmake command -v cmake
    need g++ command -v g++
    need libc-bin command -v iconv
    need gettext command -v msgfmt
    need util-linux command -v setsid
    # QR codes on the sheets (masumekuri-sheet --page-url), found through pkg-config.
    need pkg-config command -v pkg-config
    need libqrencode-dev pkg-config --exists libqrencode
}

# The clang that the checked builds (sanitize.sh, fuzz.sh) use: Debian's clang-N packages
# install side by side, so the version is named here, once.
CLANG_VERSION=14
CLANG_CXX=clang++-$CLANG_VERSION

# A runtime library of that clang (asan, fuzzer, ...), found where clang itself says its
# runtimes are; fails when it is not installed (clang-N only recommends them).
clang_runtime() {
    test -f "$("$CLANG_CXX" -print-resource-dir)/lib/linux/libclang_rt.$1-$(uname -m).a"
}

# The clang and the runtimes named.
need_clang() {
    need "clang-$CLANG_VERSION" command -v "$CLANG_CXX"
    local runtime
    for runtime in "$@"; do
        need "libclang-rt-$CLANG_VERSION-dev" clang_runtime "$runtime"
    done
}

install_needed() {
    [ ${#missing_packages[@]} -eq 0 ] && return
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing_packages[@]}"
    missing_packages=()
}

# The coach's page, when emscripten is installed: built (or brought up to date) in
# build-web, and its path printed for -DMASUMEKURI_PAGE; nothing is printed without it.
# Debian's emscripten finds Debian's acorn only on NODE_PATH where node is not Debian's.
page_if_emscripten() {
    command -v emcmake >/dev/null 2>&1 || return 0
    # Called in a command substitution, where errexit does not reach: each step says so.
    NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-web -DMASUMEKURI_WERROR=ON \
        >/dev/null || return 1
    NODE_PATH=/usr/share/nodejs cmake --build build-web -j"$(nproc)" >/dev/null || return 1
    echo "$PWD/build-web/masumekuri.html"
}
