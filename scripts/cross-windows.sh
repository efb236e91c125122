#!/usr/bin/env bash
# Compiles the Qt-free protocol core (src/proto) for 64-bit Windows with Debian's
# MinGW-w64, with the same strict warnings, so that the Windows build stays possible.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages cmake ninja-build g++-mingw-w64-x86-64-posix

build=build/windows
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DSKZ_PROTO_ONLY=ON -DSKZ_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target skz_proto
