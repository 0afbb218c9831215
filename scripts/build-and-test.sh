#!/usr/bin/env bash
# Installs the build and test packages, builds everything and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

BUILD_DIR="${VELMORA_BUILD_DIR:-$VELMORA_ROOT/build/test}"
cmake -S "$VELMORA_ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_BENCH=ON
cmake --build "$BUILD_DIR"

# Editor tests need a display; a virtual one serves everywhere.
cd "$BUILD_DIR"
xvfb-run -a -s "-screen 0 1920x1200x24" ctest --output-on-failure --timeout 600 -j "$(nproc)"
