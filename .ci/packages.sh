# Sourced by the CI scripts: `need PACKAGE TEST...` notes a Debian package whose test
# command fails; `install_needed` installs them all at once (apt-get update only then).
missing_packages=()

need() {
    local package=$1
    shift
    "$@" >/dev/null 2>&1 || missing_packages+=("$package")
}

install_needed() {
    [ ${#missing_packages[@]} -eq 0 ] && return
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing_packages[@]}"
    missing_packages=()
}
