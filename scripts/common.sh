# Shared by the build and test scripts.
set -euo pipefail

VELMORA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    if [ "${#missing[@]}" -gt 0 ]; then
        as_root apt-get update
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

BUILD_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    juce-modules-source
    libasound2-dev libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev
    libfreetype-dev libfontconfig1-dev fonts-dejavu-core
    libcurl4-openssl-dev libgtk-3-dev libwebkit2gtk-4.0-dev
    # Applies the build's fix to a copy of JUCE's VST3 wrapper.
    patch
)

# Liberation Sans, an interface face without the favourite stars, for the
# editor tests that draw with it.
TEST_PACKAGES=(libgtest-dev googletest xvfb xauth fonts-liberation)
