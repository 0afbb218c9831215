#!/usr/bin/env bash
# Installs the build packages, builds the Release plug-in and installs
# Velmora.vst3 into ~/.vst3, where VST3 hosts look for it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${BUILD_PACKAGES[@]}"

BUILD_DIR="${VELMORA_BUILD_DIR:-$VELMORA_ROOT/build/release}"
cmake -S "$VELMORA_ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF
cmake --build "$BUILD_DIR" --target Velmora_VST3

mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Velmora.vst3"
cp -R "$BUILD_DIR/Velmora_artefacts/Release/VST3/Velmora.vst3" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Velmora.vst3"
