#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine, with the Windows Qt's DLLs, plugins
# and the MinGW runtime on its paths: CTest's cross-compiling emulator.
#   scripts/wine-run.sh QT_PREFIX PROGRAM.exe [ARGUMENTS...]
# WINEPREFIX chooses the Wine folder as usual.
set -euo pipefail
qt=$1
shift
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
pthread=$(dirname "$(readlink -f "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")")
# Wine sees the Linux file system as drive Z:.
export WINEPATH="Z:$qt/bin;Z:$runtime;Z:$pthread"
export QT_PLUGIN_PATH="Z:$qt/plugins"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Wine debugger: a crash ends the program at once.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=;winedbg.exe=d}"
exec wine "$@"
