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

# The tests again, built with AddressSanitizer: memory faults in the audio
# path (blocks longer than prepared or announced, unexpected channel counts)
# can pass unnoticed in the plain build. This costs one more (uninstrumented)
# compile of the JUCE modules, with JUCE's assertion logging and leak counters
# on; the host test loads the instrumented module. ASan's own leak reports are
# off: they need ptrace, which containers often refuse.
ASAN_BUILD_DIR="${VELMORA_ASAN_BUILD_DIR:-$VELMORA_ROOT/build/asan}"
cmake -S "$VELMORA_ROOT" -B "$ASAN_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_BENCH=OFF -DVELMORA_SANITIZE_ADDRESS=ON
cmake --build "$ASAN_BUILD_DIR" --target VelmoraTests VelmoraEditorTests VelmoraHostTest
cd "$ASAN_BUILD_DIR"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 xvfb-run -a -s "-screen 0 1920x1200x24" \
    ctest --output-on-failure --timeout 600 -j "$(nproc)" -E '_NOT_BUILT$'
