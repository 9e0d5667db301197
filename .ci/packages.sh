# Sourced by the CI scripts: `need PACKAGE TEST...` notes a Debian package whose test
# command fails; `install_needed` installs them all at once (apt-get update only then).
missing_packages=()

need() {
    local package=$1
    shift
    "$@" >/dev/null 2>&1 || missing_packages+=("$package")
}

# What every script that builds and runs the program needs: the build, the Shift_JIS
# texts (iconv), the message catalogues (msgfmt) and runs without a controlling terminal
# (setsid).
need_build_tools() {
    need cmake command -v cmake
    need g++ command -v g++
    need libc-bin command -v iconv
    need gettext command -v msgfmt
    need util-linux command -v setsid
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
    NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-web -DMASUMEKURI_WERROR=ON >/dev/null
    NODE_PATH=/usr/share/nodejs cmake --build build-web -j"$(nproc)" >/dev/null
    echo "$PWD/build-web/masumekuri.html"
}
