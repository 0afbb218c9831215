#!/usr/bin/env bash
# Installs the cross-build packages and builds the Windows x86-64 Velmora.vst3
# from the same sources as the Linux module. Copy the bundle folder it prints
# into C:\Program Files\Common Files\VST3 on the Windows machine. Arguments go
# to cmake: -DVELMORA_WINDOWS_SYMBOLS=ON keeps the DLL's symbols and debug sections.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/windows.sh"

install_packages "${BUILD_PACKAGES[@]}" "${WINDOWS_BUILD_PACKAGES[@]}"
build_windows_image_libraries

BUILD_DIR="${VELMORA_WINDOWS_BUILD_DIR:-$VELMORA_ROOT/build/windows}"
configure_windows "$BUILD_DIR" -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF "$@"
build_windows_module "$BUILD_DIR"

echo "Built $BUILD_DIR/Velmora_artefacts/Release/VST3/Velmora.vst3"
