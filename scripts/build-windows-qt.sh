#!/usr/bin/env bash
# Qt 6.4.2 for 64-bit Windows (MinGW-w64, POSIX threads), built from source into a cache
# outside the checkout, and prints the Qt prefix on its last line.
#
#   scripts/build-windows-qt.sh [--sources DIR] [--from-source]
#
# The cache folder is keyed by the source versions: <root>/windows-qt-<key>, where <root> is
# $SKZ_WINDOWS_QT_CACHE when set, else /var/cache/skz-remote for root and
# $XDG_CACHE_HOME/skz-remote for other users. A complete cache is used
# as it is. Otherwise the prefix prebuilt from the same sources is unpacked from DIR
# (default: ../shared/windows-qt beside the checkout) when its SHA-256 matches; failing that,
# or with --from-source, Qt is built: qtbase from Debian's qt6-base source package, the
# modules from Debian's source packages where the archive serves them, else from their
# upstream tarballs in DIR, each checked against its SHA-256. About an hour on two cores.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
source "$repo/scripts/ensure-packages.sh"

sources="$repo/../shared/windows-qt"
from_source=0
while [ $# -gt 0 ]; do
    case "$1" in
    --sources) sources=$2; shift 2 ;;
    --from-source) from_source=1; shift ;;
    *) echo "usage: $0 [--sources DIR] [--from-source]" >&2; exit 2 ;;
    esac
done

QT_VERSION=6.4.2
QTBASE_DEBIAN_VERSION=6.4.2+dfsg-10
SQLITE_UPSTREAM_VERSION=3.40.1
MODULES=(qtserialport qtsvg qtcharts) # in build order
declare -A DEBIAN_SOURCE=([qtserialport]=qt6-serialport [qtsvg]=qt6-svg [qtcharts]=qt6-charts)
declare -A TARBALL_SHA256=(
    [qtserialport]=fb98dc5a4a4aef663510adc3e488e03383c0dbbca45e93c6a674e49eeab501c5
    [qtsvg]=52e2c37abec731e77f8df7b10ea6cabe8c6823079a4d8fb22b0bbad65a9aaf98
    [qtcharts]=7a21da06f6378432722856eafd5efd24f84db9b25159eb7a99b66ba6d0cfdc81
)
PREBUILT=qt-$QT_VERSION-mingw64-posix-prefix.tar.xz
PREBUILT_SHA256=be2b698c1718562deed763866f86f031c81c892f86fff2c398c13e3403bb9247

QTBASE_OPTIONS=(
    -release -shared -xplatform win32-g++ -nomake examples -nomake tests
    -no-feature-testlib -no-opengl -no-dbus -no-icu -no-pkg-config -no-feature-network
    -no-feature-concurrent -no-feature-xml -no-feature-androiddeployqt -qt-zlib -qt-pcre
    -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-doubleconversion
    -sql-sqlite -qt-sqlite -no-sql-db2 -no-sql-ibase -no-sql-mysql -no-sql-oci -no-sql-odbc
    -no-sql-psql
)

# What the prefix is made of; its hash names the cache folder.
manifest() {
    echo "qt $QT_VERSION"
    echo "qtbase $QTBASE_DEBIAN_VERSION"
    echo "sqlite $SQLITE_UPSTREAM_VERSION"
    local module
    for module in "${MODULES[@]}"; do
        echo "$module ${TARBALL_SHA256[$module]}"
    done
    echo "compiler x86_64-w64-mingw32-g++-posix"
    echo "options ${QTBASE_OPTIONS[*]}"
}
key=$(manifest | sha256sum | cut -c1-16)
if [ -n "${SKZ_WINDOWS_QT_CACHE:-}" ]; then
    cache_root=$SKZ_WINDOWS_QT_CACHE
elif [ "$(id -u)" -eq 0 ]; then
    cache_root=/var/cache/skz-remote
else
    cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/skz-remote"
fi
cache="$cache_root/windows-qt-$QT_VERSION-$key"
prefix="$cache/prefix"
toolchain="$cache/mingw-w64-x86_64.cmake"
stamp="$cache/complete"

if [ "$from_source" -eq 0 ] && [ -f "$stamp" ] && cmp -s "$stamp" <(manifest); then
    echo "$prefix"
    exit 0
fi

log() { echo "build-windows-qt: $*" >&2; }

checked() { # file sha256
    [ -f "$1" ] && echo "$2  $1" | sha256sum --check --status
}

# The prefix names the toolchain it was configured with by absolute path (its own
# qt.toolchain.cmake chain-loads it) and the host Qt relative to where it was built.
settle_prefix() { # prefix folder
    sed -i "s|^set(__qt_initially_configured_toolchain_file \".*\")|set(__qt_initially_configured_toolchain_file \"$toolchain\")|" \
        "$1/lib/cmake/Qt6/qt.toolchain.cmake"
    sed -i -e "s|^HostPrefix=.*|HostPrefix=/usr|" -e "s|^HostData=.*|HostData=$prefix|" \
        "$1/bin/target_qt.conf"
}

ensure_packages g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
    cmake ninja-build xz-utils qt6-base-dev qt6-base-dev-tools
mkdir -p "$cache"
rm -f "$stamp"
cp "$repo/cmake/mingw-w64-x86_64.cmake" "$toolchain"

if [ "$from_source" -eq 0 ] && checked "$sources/$PREBUILT" "$PREBUILT_SHA256"; then
    log "unpacking the prebuilt prefix from $sources"
    rm -rf "$prefix" "$cache/unpack"
    mkdir "$cache/unpack"
    tar -xJf "$sources/$PREBUILT" -C "$cache/unpack"
    settle_prefix "$cache/unpack/prefix"
    mv "$cache/unpack/prefix" "$prefix"
    rmdir "$cache/unpack"
    manifest >"$stamp"
    echo "$prefix"
    exit 0
fi

log "building Qt $QT_VERSION from source into $cache (about an hour on two cores)"
ensure_packages dpkg-dev tcl libwine-dev qt6-tools-dev-tools
work="$cache/work"
rm -rf "$work" "$prefix"
mkdir -p "$work"

# Debian's source packages come through apt, whose signed lists carry their checksums.
deb_src=/etc/apt/sources.list.d/skz-remote-debian-src.sources
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d; then
    as_root tee "$deb_src" >/dev/null <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
    as_root apt-get update -q >&2
fi
# apt-get source [package=version] into a folder of its own; fails when not served.
fetch_source() { # folder package[=version]
    mkdir -p "$1"
    (cd "$1" && apt-get source -q "$2" >&2)
}

fetch_source "$work/qtbase" "qt6-base=$QTBASE_DEBIAN_VERSION"
qtbase=$(find "$work/qtbase" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*')

# The +dfsg tarball drops the bundled SQLite: make the amalgamation from Debian's sqlite3.
fetch_source "$work/sqlite" sqlite3
sqlite=$(find "$work/sqlite" -mindepth 1 -maxdepth 1 -type d -name "sqlite3-$SQLITE_UPSTREAM_VERSION*")
[ -n "$sqlite" ] || { log "Debian's sqlite3 source is not $SQLITE_UPSTREAM_VERSION"; exit 1; }
mkdir -p "$sqlite/build"
(cd "$sqlite/build" && ../configure -q >&2 && make -s sqlite3.c >&2)
mkdir -p "$qtbase/src/3rdparty/sqlite"
cp "$sqlite/build/sqlite3.c" "$sqlite/build/sqlite3.h" "$qtbase/src/3rdparty/sqlite/"

# ... and the tablet headers of the Windows platform plugin: Wine's LGPL ones, behind the
# few Wine-only macros they use, defined as Wine's own headers define them (the A/W typedefs
# such as LPLOGCONTEXT come from DECL_WINELIB_TYPE_AW).
wintab="$qtbase/src/3rdparty/wintab"
mkdir -p "$wintab/wine"
cp /usr/include/wine/wine/windows/wintab.h /usr/include/wine/wine/windows/pktdef.h "$wintab/wine/"
cat >"$wintab/wintab.h" <<'EOF'
#ifndef SKZ_WINTAB_FRONT_H
#define SKZ_WINTAB_FRONT_H
#include <windows.h>
#ifndef WINELIB_NAME_AW
#ifdef UNICODE
#define WINELIB_NAME_AW(func) func##W
#else
#define WINELIB_NAME_AW(func) func##A
#endif
#endif
#ifndef DECL_WINELIB_TYPE_AW
#define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif
#ifndef API
#define API WINAPI
#endif
#include "wine/wintab.h"
#endif
EOF
cp "$wintab/wine/pktdef.h" "$wintab/pktdef.h"

jobs=$(($(nproc) < 2 ? $(nproc) : 2))
mkdir -p "$work/qtbase-build"
(cd "$work/qtbase-build" &&
    nice -n 5 "$qtbase/configure" -prefix "$prefix" "${QTBASE_OPTIONS[@]}" \
        -qt-host-path /usr -- -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >&2 &&
    nice -n 5 cmake --build . --parallel "$jobs" >&2 &&
    cmake --install . >&2)

for module in "${MODULES[@]}"; do
    folder="$work/$module"
    tree=""
    if fetch_source "$folder" "${DEBIAN_SOURCE[$module]}" 2>/dev/null; then
        tree=$(find "$folder" -mindepth 1 -maxdepth 1 -type d -name "${DEBIAN_SOURCE[$module]}-$QT_VERSION*")
    fi
    if [ -z "$tree" ]; then
        tarball="$sources/$module-everywhere-src-$QT_VERSION.tar.xz"
        checked "$tarball" "${TARBALL_SHA256[$module]}" ||
            { log "$tarball is missing or its SHA-256 differs"; exit 1; }
        rm -rf "$folder"
        mkdir -p "$folder"
        tar -xJf "$tarball" -C "$folder"
        tree="$folder/$module-everywhere-src-$QT_VERSION"
    fi
    mkdir -p "$folder/build"
    (cd "$folder/build" &&
        nice -n 5 "$prefix/bin/qt-configure-module" "$tree" >&2 &&
        nice -n 5 cmake --build . --parallel "$jobs" >&2 &&
        cmake --install . >&2)
done

settle_prefix "$prefix"
rm -rf "$work"
manifest >"$stamp"
echo "$prefix"
