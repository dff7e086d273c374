# Shared by run.sh and test.sh: installs the Debian packages the build needs.
# shellcheck shell=bash
VENTALIO_PACKAGES="g++ cmake ninja-build pkg-config qt6-base-dev qt6-translations-l10n libgl-dev
 libsqlcipher-dev sqlcipher zlib1g-dev libssl-dev libgtest-dev libgmock-dev clang libclang-rt-14-dev
 poppler-utils fonts-dejavu-core"

install_missing() {
    local missing=()
    for p in $VENTALIO_PACKAGES "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Instalando: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
