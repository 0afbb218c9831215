# The Windows x86-64 cross-build, shared by build-windows.sh and build-and-test.sh.
# Sourced after common.sh.

# dpkg-dev unpacks the Debian source packages.
WINDOWS_BUILD_PACKAGES=(
    gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev
)
# googletest brings the GoogleTest sources, built here for Windows.
WINDOWS_TEST_PACKAGES=(wine wine64 googletest)

WINDOWS_TOOLCHAIN="$VELMORA_ROOT/cmake/mingw-w64-x86_64-posix.cmake"

# libpng, libjpeg and GoogleTest built for Windows, kept between runs.
WINDOWS_LIBRARIES_DIR="${VELMORA_WINDOWS_LIBRARIES_DIR:-$VELMORA_ROOT/build/windows-libraries}"
WINDOWS_PREFIX="$WINDOWS_LIBRARIES_DIR/prefix"

# The archive address the machine's own apt sources give for its release's
# main component, from either source-list format.
debian_archive_uri() {
    local codename
    codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    local lists=()
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$list" ] && lists+=("$list")
    done
    awk -v codename="$codename" '
        function has(list, word,    n, i, parts) {
            n = split(list, parts, /[ \t]+/)
            for (i = 1; i <= n; ++i) if (parts[i] == word) return 1
            return 0
        }
        function stanza_end() {
            if (enabled && (has(types, "deb") || has(types, "deb-src")) && has(suites, codename) && has(components, "main")) {
                split(uris, first, /[ \t]+/); print first[1]; found = 1; exit
            }
            types = uris = suites = components = ""; enabled = 1
        }
        BEGIN { enabled = 1 }
        FNR == 1 { stanza_end() }
        FILENAME ~ /\.sources$/ {
            if ($0 ~ /^[ \t]*$/) { stanza_end(); next }
            if ($0 ~ /^Types:/) { types = $0; sub(/^Types:[ \t]*/, "", types) }
            if ($0 ~ /^URIs:/) { uris = $0; sub(/^URIs:[ \t]*/, "", uris) }
            if ($0 ~ /^Suites:/) { suites = $0; sub(/^Suites:[ \t]*/, "", suites) }
            if ($0 ~ /^Components:/) { components = $0; sub(/^Components:[ \t]*/, "", components) }
            if ($0 ~ /^Enabled:[ \t]*no/) enabled = 0
            next
        }
        $1 == "deb" || $1 == "deb-src" {
            sub(/\[[^]]*\][ \t]*/, "")
            if ($3 == codename && has($0, "main")) { print $2; found = 1; exit }
        }
        END { if (! found) stanza_end() }
    ' "${lists[@]}"
}

# Downloads and unpacks Debian source packages into the current folder with
# the ordinary apt client and a private deb-src list: the machine's apt
# configuration and package lists stay as they are.
fetch_debian_sources() {
    local uri codename state="$PWD/apt"
    uri="$(debian_archive_uri)"
    codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
    if [ -z "$uri" ]; then
        echo "No apt source names the $codename main archive; cannot fetch $*" >&2
        return 1
    fi

    mkdir -p "$state/lists/partial" "$state/cache/archives/partial"
    echo "deb-src $uri $codename main" > "$state/sources.list"
    local options=(
        -o "Dir::Etc::SourceList=$state/sources.list" -o Dir::Etc::SourceParts=/nonexistent
        -o "Dir::State::Lists=$state/lists" -o "Dir::Cache=$state/cache"
    )
    # apt's download sandbox user cannot write into a folder made by root.
    [ "$(id -u)" -eq 0 ] && options+=(-o APT::Sandbox::User=root)
    apt-get "${options[@]}" update
    apt-get "${options[@]}" source "$@"
}

windows_cmake() {
    local source="$1" build="$2"
    shift 2
    cmake -S "$source" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
          -DCMAKE_TOOLCHAIN_FILE="$WINDOWS_TOOLCHAIN" -DVELMORA_WINDOWS_LIBRARIES="$WINDOWS_PREFIX" \
          -DCMAKE_INSTALL_PREFIX="$WINDOWS_PREFIX" "$@"
}

# Static libpng and libjpeg for Windows from Debian's own sources. Debian's
# JUCE includes the system's headers for both instead of its own copies.
build_windows_image_libraries() {
    local stamp="$WINDOWS_PREFIX/.image-libraries"
    [ -f "$stamp" ] && return 0

    local sources="$WINDOWS_LIBRARIES_DIR/sources"
    rm -rf "$sources"
    mkdir -p "$sources" "$WINDOWS_PREFIX/include" "$WINDOWS_PREFIX/lib"
    (cd "$sources" && fetch_debian_sources libpng1.6 libjpeg-turbo)

    local png jpeg
    png="$(find "$sources" -mindepth 1 -maxdepth 1 -type d -name 'libpng1.6-*')"
    jpeg="$(find "$sources" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*')"

    windows_cmake "$png" "$sources/build-png" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
        -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a \
        -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include
    cmake --build "$sources/build-png" --target png_static
    cp "$sources/build-png/libpng16.a" "$WINDOWS_PREFIX/lib/"
    cp "$png/png.h" "$png/pngconf.h" "$sources/build-png/pnglibconf.h" "$WINDOWS_PREFIX/include/"

    windows_cmake "$jpeg" "$sources/build-jpeg" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
        -DWITH_TURBOJPEG=OFF -Wno-dev
    cmake --build "$sources/build-jpeg" --target jpeg-static
    cp "$sources/build-jpeg/libjpeg.a" "$WINDOWS_PREFIX/lib/"
    # JUCE defines JPEG_INTERNALS before including jpeglib.h, which then
    # wants the internal header too.
    cp "$jpeg/jpeglib.h" "$jpeg/jmorecfg.h" "$jpeg/jerror.h" "$jpeg/jpegint.h" \
       "$sources/build-jpeg/jconfig.h" "$WINDOWS_PREFIX/include/"
    # JUCE includes jpeglib.h inside a namespace after windows.h, whose
    # include guard would hide jconfig.h's definition of boolean from it.
    sed -i 's|^#ifndef __RPCNDR_H__.*|#if 1 /* boolean is needed inside JUCE'"'"'s namespace too */|' \
        "$WINDOWS_PREFIX/include/jconfig.h"

    rm -rf "$sources"
    touch "$stamp"
}

# GoogleTest for Windows, from the sources Debian's googletest package installs.
build_windows_googletest() {
    local stamp="$WINDOWS_PREFIX/.googletest"
    [ -f "$stamp" ] && return 0

    local build="$WINDOWS_LIBRARIES_DIR/build-googletest"
    windows_cmake /usr/src/googletest "$build" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
    cmake --build "$build"
    cmake --install "$build"
    rm -rf "$build"
    touch "$stamp"
}

# Configures the Windows tree; extra arguments go to cmake.
configure_windows() {
    local build="$1"
    shift
    local juce_dir
    juce_dir="$(find /usr/lib -maxdepth 4 -type d -path '*/cmake/JUCE-*' | sort | tail -n 1)"
    # A cross build does not search the multiarch folder JUCE's package is in.
    windows_cmake "$VELMORA_ROOT" "$build" -DJUCE_DIR="$juce_dir" "$@"
}

# Builds the Windows bundle in a configured tree and checks its DLL: it
# imports only Windows' own DLLs (no MinGW runtime, zlib, libpng or libjpeg
# DLL has to be copied beside it); no 32- or 64-byte vector access in it
# demands an aligned address, since GCC spills such vectors to a stack that
# Windows keeps aligned to 16 bytes only; and, unless the tree was configured
# to keep them, it carries no debug sections.
build_windows_module() {
    local build="$1"
    local module="$build/Velmora_artefacts/Release/VST3/Velmora.vst3/Contents/x86_64-win/Velmora.vst3"
    cmake --build "$build" --target Velmora_VST3

    local foreign
    foreign="$(x86_64-w64-mingw32-objdump -p "$module" | awk '/DLL Name:/ { print $3 }' | grep -iE '^(lib|zlib)' || true)"
    if [ -n "$foreign" ]; then
        echo "$module needs DLLs that Windows does not have:" $foreign >&2
        return 1
    fi

    local aligned
    aligned="$(x86_64-w64-mingw32-objdump -d --no-show-raw-insn "$module" \
        | grep -E '\s(v?movap[sd]|v?movdqa(32|64)?|v?movnt[a-z]*)\s' | grep -E '%[yz]mm' | grep -F '(' || true)"
    if [ -n "$aligned" ]; then
        echo "$module has wide vector accesses that fault on an unaligned address:" >&2
        echo "$aligned" | head -n 5 >&2
        return 1
    fi

    if ! grep -q '^VELMORA_WINDOWS_SYMBOLS:BOOL=ON$' "$build/CMakeCache.txt" \
       && x86_64-w64-mingw32-objdump -h "$module" | grep -qF ' .debug_'; then
        echo "$module still carries debug sections" >&2
        return 1
    fi
}
