#!/usr/bin/env bash
# The Windows build proved under Wine on a virtual display (Debian's wine64 and Xvfb):
#  1. the tests of the layers below the windows, through CTest's cross-compiling emulator;
#  2. skzctl.exe on Wine's COM1, pointed at skz-station-sim's pseudo-terminal: live,
#     archive and set setpoint give the output and the frames of the Linux skzctl;
#  3. skz-remote.exe shows its main window, and its windows, driven, read the archive into a
#     "TextRes.txt" equal byte for byte to the Linux skzctl's;
#  4. the installer runs silently, the programs start from the Start-menu folder, and the
#     uninstaller removes them.
# Builds what it needs (scripts/build-windows.sh --tests; skzctl and the simulator for Linux
# in build/native unless SKZ_LINUX_BUILD names a build folder that has them).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
source scripts/ensure-packages.sh
ensure_packages wine64 wine xvfb x11-utils cmake ninja-build g++ qt6-base-dev \
    qt6-serialport-dev qt6-charts-dev libqt6sql6-sqlite locales
# Wine takes its code pages from the locale: ru_RU.UTF-8 gives a Russian Windows's, ANSI 1251
# and console (OEM) 866, as the users' machines have.
if ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf-\?8'; then
    as_root sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null
fi

started=$(date +%s)
scripts/build-windows.sh --tests
built=$(date +%s)

linux=${SKZ_LINUX_BUILD:-build/native}
if [ ! -x "$linux/bin/skzctl" ] || [ ! -x "$linux/tools/station-sim/skz-station-sim" ]; then
    linux=build/native
    cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSKZ_BUILD_TESTS=OFF \
        -DSKZ_BUILD_FUZZ=OFF >/dev/null
    nice -n 5 cmake --build "$linux" --parallel 2 --target skzctl skz-station-sim
fi
skzctl="$repo/$linux/bin/skzctl"
simulator="$repo/$linux/tools/station-sim/skz-station-sim"

build="$repo/build/win"
qt=$(scripts/build-windows-qt.sh | tail -n 1)
wine_run=("$repo/scripts/wine-run.sh" "$qt")
version=$(sed -n '1s/^[^(]*(\([^)]*\)).*/\1/p' debian/changelog)
dist="$build/dist"
work="$build/wine-test"
rm -rf "$work"
mkdir -p "$work"

failures=0
passed=0
check() { # name command...
    local name=$1
    shift
    if "$@"; then
        echo "PASS $name"
        passed=$((passed + 1))
    else
        echo "FAIL $name"
        failures=$((failures + 1))
    fi
}

# A virtual display of our own, and a fresh Wine folder.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
export WINEPREFIX="$work/prefix"
cleanup() {
    WINEPREFIX="$WINEPREFIX" wineserver -k 2>/dev/null || true
    [ -n "${sim:-}" ] && kill "$sim" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
export DISPLAY=":$(head -n 1 "$work/display")"
export LC_ALL=ru_RU.UTF-8
# Without Wine's debugger a program that crashes ends at once and fails its check, instead of
# holding the run in a debugger.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
wineboot --init >"$work/wineboot.log" 2>&1
# Wine's COM1 is the simulator's link (Wine remakes dosdevices/com1 from this at each start).
wine reg add 'HKLM\Software\Wine\Ports' /v COM1 /d "$work/ttySKZ" /f >/dev/null
wineserver -k || true
wineserver -w
wine_user_folder="$WINEPREFIX/drive_c/users/$(id -un)"
# Wine links Documents, Desktop and the like to the Linux home folder: here they are folders
# of the Wine folder, so that the tests leave the home folder alone.
find "$wine_user_folder" -maxdepth 1 -type l -exec sh -c 'rm "$1" && mkdir "$1"' _ {} \;

# 1. The layers' tests.
# Each test is a Wine process of its own. Now and then Wine's client loses its server as a
# test starts ("wine client error:0: recvmsg: Connection reset by peer", a pure computation
# failing in 0.02 s): a test that fails runs once more and the second run decides. On Linux
# every test runs once.
ctest_start=$(date +%s)
# Reading a PDF back takes Poppler's pdftotext, a Linux program that cannot open the
# Windows paths the test gives it, and Qt's offscreen platform on Windows embeds no
# TrueType font: the two PDF tests run on Linux only.
check "layer tests under Wine" ctest --test-dir "$build" --output-on-failure --parallel 2 \
    --repeat until-pass:2 \
    -E '^ReportPdfTest\.(FiguresAndCyrillicComeBackOutOfThePdf|IsPdfAWithItsFontsInside)$'
ctest_end=$(date +%s)

# The simulator on a pseudo-terminal, its traffic logged; Wine's COM1 leads there.
start_simulator() { # log
    "$simulator" --link "$work/ttySKZ" --log "$1" --dial-delay-ms 0 --records 40 \
        >"$1.out" 2>&1 &
    sim=$!
    for _ in $(seq 100); do
        grep -q '^READY ' "$1.out" 2>/dev/null && break
        sleep 0.1
    done
}
stop_simulator() {
    kill "$sim" 2>/dev/null || true
    wait "$sim" 2>/dev/null || true
    sim=""
}
# The bytes the program sent, whatever the chunks the simulator read them in.
sent_bytes() { # log
    awk '$2 == "rx" { for (i = 3; i <= NF; i++) printf "%s ", $i }' "$1"
}

# 2. skzctl, Linux and Windows, each against a fresh simulator.
phone=0501234567
commands=("live" "archive --out TextRes.txt" "set setpoint 2,30")
for side in linux windows; do
    mkdir -p "$work/$side"
    for index in "${!commands[@]}"; do
        read -r -a command <<<"${commands[$index]}"
        start_simulator "$work/$side/sim-$index.log"
        if [ "$side" = linux ]; then
            (cd "$work/$side" && XDG_DATA_HOME="$work/$side/data" \
                "$skzctl" --port "$work/ttySKZ" --phone "$phone" "${command[@]}" \
                >"out-$index.txt" 2>"err-$index.txt") || echo "exit $?" >>"$work/$side/out-$index.txt"
        else
            (cd "$work/$side" && "${wine_run[@]}" "$dist/skz-remote-$version-win64/skzctl.exe" \
                --port COM1 --phone "$phone" "${command[@]}" \
                >"out-$index.txt" 2>"err-$index.txt") || echo "exit $?" >>"$work/$side/out-$index.txt"
        fi
        stop_simulator
        sent_bytes "$work/$side/sim-$index.log" >"$work/$side/sent-$index.txt"
    done
done
# The same lines; Windows ends them with CR LF.
same_text() { # linux windows
    cmp "$1" <(tr -d '\r' <"$2")
}
for index in "${!commands[@]}"; do
    check "skzctl ${commands[$index]}: same output" \
        same_text "$work/linux/out-$index.txt" "$work/windows/out-$index.txt"
    check "skzctl ${commands[$index]}: same frames" \
        cmp "$work/linux/sent-$index.txt" "$work/windows/sent-$index.txt"
done
check "skzctl archive: same TextRes.txt" cmp "$work/linux/TextRes.txt" "$work/windows/TextRes.txt"
check "skzctl archive: history in the user's application data folder" \
    test -s "$wine_user_folder/AppData/Local/skz-remote/history.sqlite"

# Waits until a window whose title begins so is up.
window_shown() { # title seconds
    local i
    for i in $(seq $(($2 * 10))); do
        xwininfo -root -tree 2>/dev/null | grep -qF "\"$1" && return 0
        sleep 0.1
    done
    return 1
}
main_title="Подключение к БКЗ(В-ТАРЕН)"

# 3. The main window, and the archive read through the windows.
mkdir -p "$work/gui"
(cd "$work/gui" && "${wine_run[@]}" "$dist/skz-remote-$version-win64/skz-remote.exe") &
check "skz-remote.exe shows its main window" window_shown "$main_title" 60
xwininfo -root -tree | grep -F "$main_title" | head -n 1
wineserver -k || true
wineserver -w
start_simulator "$work/gui/sim.log"
check "the windows read the archive through COM1" \
    bash -c "cd '$work/gui' && '${wine_run[0]}' '${wine_run[1]}' '$build/bin/archive_through_windows.exe' $phone >archive.out 2>&1"
stop_simulator
check "the windows' TextRes.txt equals the Linux skzctl's" \
    cmp "$work/linux/TextRes.txt" "$work/gui/TextRes.txt"

# 3b. The history of the reads under Wine, written while each read ran: skzctl.exe archive's
# holds every record of its read (exported by the Linux skzctl as the archive window's text,
# it equals the read's "TextRes.txt"), and the windows' read, of the same station into the
# same history, finds every one of them there.
windows_history="$wine_user_folder/AppData/Local/skz-remote/history.sqlite"
check "skzctl archive: every record of the read in the history" \
    bash -c "'$skzctl' history --db '$windows_history' --phone $phone --textres - 2>/dev/null |
        cmp - '$work/windows/TextRes.txt'"
records=$(grep -c . "$work/windows/TextRes.txt")
check "the windows' read: all $records records already in the history" \
    bash -c "tr -d '\r' <'$work/gui/archive.out' |
        grep -qxF 'История: новых записей 0, уже известных $records.'"

# 4. The installer, silently, for this user; the programs from the Start menu; the uninstaller.
install_start=$(date +%s)
timeout 300 wine "$dist/skz-remote-$version-setup.exe" /S || true
timeout 300 wineserver -w || true
installed="$wine_user_folder/AppData/Local/Programs/skz-remote"
menu="$wine_user_folder/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/skz-remote"
check "installed" test -x "$installed/skz-remote.exe" -a -f "$installed/uninstall.exe"
check "Start-menu entries" test -f "$menu/skz-remote.lnk" -a -f "$menu/Graphic.lnk"
check "registered in Programs and Features" \
    wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\skz-remote' /v UninstallString
timeout 60 wine start /unix "$menu/skz-remote.lnk" || true
check "skz-remote starts from the Start menu" window_shown "$main_title" 60
check "its working folder Documents\\skz-remote was made" test -d "$wine_user_folder/Documents/skz-remote"
wineserver -k || true
wineserver -w
timeout 60 wine start /unix "$menu/Graphic.lnk" || true
check "Graphic starts from the Start menu" window_shown "График архива измерений" 60
wineserver -k || true
wineserver -w
timeout 300 wine "$installed/uninstall.exe" /CurrentUser /S || true
timeout 300 wineserver -w || true
check "the uninstaller removed the programs" test ! -e "$installed/skz-remote.exe" -a ! -e "$menu"
check "and its registration" \
    bash -c "! wine reg query 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\skz-remote' >/dev/null 2>&1"
install_end=$(date +%s)

finished=$(date +%s)
echo "Windows: build $((built - started)) s, layer tests $((ctest_end - ctest_start)) s," \
    "installer round $((install_end - install_start)) s, all $((finished - started)) s"
echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
