#!/usr/bin/env bash
# Installs the build and test packages, builds everything and runs every test,
# on Linux and, cross-built, for Windows under Wine.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/windows.sh"

install_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" \
                 "${WINDOWS_BUILD_PACKAGES[@]}" "${WINDOWS_TEST_PACKAGES[@]}"

BUILD_DIR="${VELMORA_BUILD_DIR:-$VELMORA_ROOT/build/test}"
cmake -S "$VELMORA_ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_BENCH=ON
cmake --build "$BUILD_DIR"

# Editor tests need a display; a virtual one serves everywhere. It keeps the
# atoms the tests name for the framework even when, between two tests, no
# client is connected (-noreset): JUCE 7 uses some window-manager atoms
# without checking that they exist.
VIRTUAL_DISPLAY="-screen 0 1920x1200x24 -noreset"
(cd "$BUILD_DIR" && xvfb-run -a -s "$VIRTUAL_DISPLAY" ctest --output-on-failure --timeout 600 -j "$(nproc)")

# The Windows module, cross-built from the same sources, with its host and
# unit tests run under Wine. The unit tests compare their render with the one
# the Linux unit tests above wrote. The render benchmark runs once briefly on
# the widest kernels, to show that it still builds and runs there.
build_windows_image_libraries
build_windows_googletest
WINDOWS_BUILD_DIR="${VELMORA_WINDOWS_BUILD_DIR:-$VELMORA_ROOT/build/windows}"
configure_windows "$WINDOWS_BUILD_DIR" -DVELMORA_BUILD_TESTS=ON -DVELMORA_BUILD_BENCH=ON \
                  -DVELMORA_LINUX_RENDER="$BUILD_DIR/linux-render.f32"
build_windows_module "$WINDOWS_BUILD_DIR"
cmake --build "$WINDOWS_BUILD_DIR" --target VelmoraHostTest VelmoraTests VelmoraRenderBenchmark
(cd "$WINDOWS_BUILD_DIR" && xvfb-run -a -s "$VIRTUAL_DISPLAY" ctest --output-on-failure --timeout 600 -j "$(nproc)")
"$VELMORA_ROOT/scripts/run-under-wine.sh" "$WINDOWS_BUILD_DIR/bench/VelmoraRenderBenchmark.exe" 0.5 0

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
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 xvfb-run -a -s "$VIRTUAL_DISPLAY" \
    ctest --output-on-failure --timeout 600 -j "$(nproc)" -E '_NOT_BUILT$'
