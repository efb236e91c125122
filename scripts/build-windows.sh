#!/usr/bin/env bash
# skz-remote for 64-bit Windows, cross-built on Debian: skz-remote.exe, Graphic.exe and
# skzctl.exe against the Windows Qt of scripts/build-windows-qt.sh, laid out in one folder
# with exactly the DLLs, plugins and translation they load, stripped, and packed as an NSIS
# installer and a portable zip:
#   build/win/dist/skz-remote-<version>-win64/
#   build/win/dist/skz-remote-<version>-setup.exe
#   build/win/dist/skz-remote-<version>-win64.zip
#
#   scripts/build-windows.sh [--tests] [--qt-sources DIR]
# --tests also builds the Windows test programs (scripts/test-windows.sh runs them).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh

tests=OFF
qt_arguments=()
while [ $# -gt 0 ]; do
    case "$1" in
    --tests) tests=ON; shift ;;
    --qt-sources) qt_arguments=(--sources "$2"); shift 2 ;;
    *) echo "usage: $0 [--tests] [--qt-sources DIR]" >&2; exit 2 ;;
    esac
done

ensure_packages cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 \
    nsis zip qt6-translations-l10n
qt=$(scripts/build-windows-qt.sh "${qt_arguments[@]}" | tail -n 1)
version=$(sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p' debian/changelog)
build=build/win

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DSKZ_BUILD_TESTS="$tests" -DSKZ_BUILD_BENCH=OFF -DSKZ_BUILD_FUZZ=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/scripts/wine-run.sh;$qt" >/dev/null
programs=(skz-remote Graphic skzctl)
if [ "$tests" = ON ]; then
    nice -n 5 cmake --build "$build" --parallel 2
else
    nice -n 5 cmake --build "$build" --parallel 2 --target "${programs[@]}"
fi

dist="$build/dist"
folder="$dist/skz-remote-$version-win64"
rm -rf "$dist"
mkdir -p "$folder/platforms" "$folder/styles" "$folder/sqldrivers" "$folder/translations"
for program in "${programs[@]}"; do
    cp "$build/bin/$program.exe" "$folder/"
done
# The plugins Qt loads for these programs: the Windows platform, its native style, the
# SQLite driver of the history. PNG, the one image format written, is built into QtGui.
cp "$qt/plugins/platforms/qwindows.dll" "$folder/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$folder/styles/"
cp "$qt/plugins/sqldrivers/qsqlite.dll" "$folder/sqldrivers/"
# Qt's own buttons and dialogs in Russian, from Debian's translations.
cp /usr/share/qt6/translations/qtbase_ru.qm "$folder/translations/"
cat >"$folder/qt.conf" <<'EOF'
[Paths]
Prefix=.
Plugins=.
Translations=translations
EOF

# Every DLL that the programs and plugins import, and those they import in turn, from the
# Windows Qt or the MinGW runtime; a DLL found in neither is the system's own.
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
pthread=$(dirname "$(readlink -f "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")")
pending=("$folder"/*.exe "$folder"/*/*.dll)
declare -A seen=()
while [ ${#pending[@]} -gt 0 ]; do
    binary=${pending[0]}
    pending=("${pending[@]:1}")
    while read -r dll; do
        key=${dll,,}
        [ -n "${seen[$key]:-}" ] && continue
        seen[$key]=1
        for place in "$qt/bin" "$runtime" "$pthread"; do
            if [ -f "$place/$dll" ]; then
                cp "$place/$dll" "$folder/"
                pending+=("$folder/$dll")
                break
            fi
        done
    done < <(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p')
done
find "$folder" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +

# The portable zip: the same folder.
(cd "$dist" && zip -qr9 "skz-remote-$version-win64.zip" "skz-remote-$version-win64")

# The installer; its uninstaller deletes exactly the files it put in place.
files_list="$dist/program-files.nsh"
(cd "$folder" &&
    find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|    Delete "$INSTDIR\\&"|' &&
    find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|    RMDir "$INSTDIR\\&"|') \
    >"$files_list"
makensis -V2 -DVERSION="$version" -DPROGRAM_FOLDER="$PWD/$folder" \
    -DOUTFILE="$PWD/$dist/skz-remote-$version-setup.exe" \
    -DPROGRAM_FILES_LIST="$PWD/$files_list" packaging/windows/skz-remote.nsi

du -sh "$folder" "$dist"/*.zip "$dist"/*-setup.exe
