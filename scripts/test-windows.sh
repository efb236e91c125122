#!/usr/bin/env bash
# The Windows build proved under Wine on a virtual display (Debian's wine64 and Xvfb):
#  1. the tests of the layers below the windows, through CTest's cross-compiling emulator;
#  2. skzctl.exe on Wine's COM1, pointed at skz-station-sim's pseudo-terminal: live,
#     archive and set setpoint give the output and the frames of the Linux skzctl;
#  3. skz-remote.exe shows its main window, and its windows, driven, read the archive into a
#     "TextRes.txt" equal byte for byte to the Linux skzctl's;
#  4. the installer runs silently, the programs start from the Start-menu folder, and the
#     uninstaller removes them;
#  the sweep: skzctl.exe sweep over COM1 and COM2 stores every record, a second sweep is
#     refused, and a sweep stopped by the console's Ctrl+C or the session's end hangs every
#     modem up;
#  5. skzctl.exe in the Russian setting: a report's PDF with its fonts and Cyrillic, made with
#     no window or box; "-" as standard output with Linux's bytes; Russian folder names in
#     --out, --textres and --db; Russian text read back from a console of code page 866.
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
# failing in 0.02 s): a test that fails runs once more and the second run decides. Such a
# rerun would also hide a Windows-only fault that shows half the time, so every test that
# needed it is named in the log with Wine's words from its first run; one named in two runs
# in a row is looked into. On Linux every test runs once.
layer_tests() { # ctest arguments...
    local first="$work/layer-tests-first-run.log"
    if ctest --test-dir "$build" --output-on-failure --parallel 2 "$@" >"$first" 2>&1; then
        cat "$first"
        return 0
    fi
    cat "$first"
    echo "RERUN under Wine: these tests failed their first run and run once more:"
    sed 's/^[0-9]*:/  /' "$build/Testing/Temporary/LastTestsFailed.log"
    echo "RERUN Wine's words in the first run:"
    grep -i 'wine\|err:' "$first" | sort | uniq -c | sed 's/^/  /' || echo "  (none)"
    ctest --test-dir "$build" --output-on-failure --rerun-failed
}
ctest_start=$(date +%s)
# Reading a PDF back takes Poppler's pdftotext, a Linux program: Wine starts it from a
# Windows program, but gives that program no handle that ends with it and not its output
# (QProcess's wait fails at once), so that test runs on Linux only; section 5 reads back the
# PDF of skzctl.exe on the Linux side instead.
check "layer tests under Wine" layer_tests -E '^ReportPdfTest\.FiguresAndCyrillicComeBackOutOfThePdf$'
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
# The same bytes: standard output redirected to a file is binary on Windows too.
for index in "${!commands[@]}"; do
    check "skzctl ${commands[$index]}: same output" \
        cmp "$work/linux/out-$index.txt" "$work/windows/out-$index.txt"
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

# The sweep under Wine: skzctl.exe sweep of three stations over COM1 and COM2, each port on a
# simulator of its own, storing every record; a second sweep while one runs is refused (the
# machine-wide lock, the mutex Global\skzctl-sweep); a sweep stopped by the console's Ctrl+C
# or by the session's end hangs every modem up.
sweep_dir="$work/sweep"
mkdir -p "$sweep_dir"
wine reg add 'HKLM\Software\Wine\Ports' /v COM2 /d "$work/ttySKZ2" /f >/dev/null
wineserver -k || true
wineserver -w
skzctl_exe="$dist/skz-remote-$version-win64/skzctl.exe"
windows_path() { # a Linux path as Wine's drive Z: shows it
    local path="Z:$1"
    echo "${path//\//\\}"
}
sweep_sims=()
stop_sweep_simulators() {
    [ "${#sweep_sims[@]}" -gt 0 ] && kill "${sweep_sims[@]}" 2>/dev/null || true
    wait "${sweep_sims[@]}" 2>/dev/null || true
    sweep_sims=()
}
trap 'cleanup; stop_sweep_simulators' EXIT
start_sweep_simulators() { # name simulator-options...: COM1 and COM2, logged as name-comN.log
    local name=$1 port link
    shift
    for port in 1 2; do
        link="$work/ttySKZ"
        [ "$port" = 2 ] && link="$work/ttySKZ2"
        "$simulator" --link "$link" --log "$sweep_dir/$name-com$port.log" --dial-delay-ms 0 "$@" \
            >"$sweep_dir/$name-com$port.out" 2>&1 &
        sweep_sims+=($!)
    done
    for port in 1 2; do
        for _ in $(seq 100); do
            grep -q '^READY ' "$sweep_dir/$name-com$port.out" 2>/dev/null && break
            sleep 0.1
        done
    done
}
# The cells of one column of a CSV of rows (no quoted commas in the columns read here).
csv_column() { # file column
    awk -F, -v column="$2" 'NR == 1 { for (i = 1; i <= NF; i++) if ($i == column) c = i; next }
        { print $c }' "$1"
}
# The program's bytes to the modem after the last call came up include the hang-up, ATH.
hung_up_after_the_call() { # log
    awk '$2 == "ev" && $3 == "mode" && $4 == "data" { up = 1; sent = "" }
        up && $2 == "rx" { for (i = 3; i <= NF; i++) sent = sent $i " " }
        END { exit !(up && index(sent, "41 54 48 0D "))  }' "$1"
}
# Waits until the calls on both modems read the archive.
calls_up() { # name
    local _
    for _ in $(seq 1200); do
        grep -q ' ev history ' "$sweep_dir/$1-com1.log" 2>/dev/null &&
            grep -q ' ev history ' "$sweep_dir/$1-com2.log" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}
printf 'name,phone\nA,0501\nB,0502\nC,0503\n' >"$sweep_dir/stations.csv"
sweep_db="$sweep_dir/history.sqlite"
sweep_args=(--port COM1 --port COM2 sweep --stations stations.csv --archive
    --db "$(windows_path "$sweep_db")")

start_sweep_simulators all --records 20
status=0
(cd "$sweep_dir" && "${wine_run[@]}" "$skzctl_exe" "${sweep_args[@]}" --out rows.csv \
    >sweep.out 2>sweep.err) || status=$?
stop_sweep_simulators
cat "$sweep_dir/sweep.err"
check "skzctl.exe sweep of three stations over COM1 and COM2 ends with status 0" \
    test "$status" = 0
check "every station's call ok" test "$(csv_column "$sweep_dir/rows.csv" outcome | sort | uniq -c |
    awk '{ print $1, $2 }')" = "3 ok"
check "both modems called" grep -q ' ev mode data' "$sweep_dir/all-com1.log" "$sweep_dir/all-com2.log"
records_stored() { # phone
    "$skzctl" history --db "$sweep_db" --phone "$1" --csv - | tail -n +2 | wc -l
}
for phone in 0501 0502 0503; do
    check "the history holds every record of $phone" test "$(records_stored $phone)" = 20
done

# Ctrl+C: stop_on_console gives the console's Ctrl+C once both calls read the archive; a
# second sweep started meanwhile is refused.
start_sweep_simulators ctrl-c --records 300 --record-gap-ms 100
(cd "$sweep_dir" && exec "${wine_run[@]}" "$build/bin/stop_on_console.exe" \
    "$(windows_path "$sweep_dir/go")" "$(windows_path "$skzctl_exe")" "${sweep_args[@]}" \
    --out rows-ctrl-c.csv >stop-ctrl-c.out 2>stop-ctrl-c.err) &
stopped_sweep=$!
check "the sweep's calls come up on both modems" calls_up ctrl-c
second=0
(cd "$sweep_dir" && "${wine_run[@]}" "$skzctl_exe" "${sweep_args[@]}" --out rows-second.csv \
    >second.out 2>second.err) || second=$?
cat "$sweep_dir/second.err"
check "a second sweep while one runs is refused with status 2" test "$second" = 2
check "and says why" grep -q 'another sweep is running on this machine' "$sweep_dir/second.err"
check "and calls nobody" test ! -s "$sweep_dir/rows-second.csv"
touch "$sweep_dir/go"
# The session's end: wineboot --end-session sends WM_QUERYENDSESSION and WM_ENDSESSION to
# every top-level window, skzctl's hidden ones too.
stopped_by() { # name expected-status rows
    local status=0
    wait "$stopped_sweep" || status=$?
    stop_sweep_simulators
    grep -a -v '^ *\(0x\|[0-9a-f]\{4\}:\|c[0-9a-f]\{3\}:\)' "$sweep_dir/stop-$1.out" \
        "$sweep_dir/stop-$1.err" || true
    check "$1: the sweep ends with status $2 after the hang-up" test "$status" = "$2"
    check "$1: both calls were stopped" test "$(csv_column "$sweep_dir/$3" outcome | sort |
        uniq -c | awk '{ print $1, $2 }')" = "2 stopped"
    for port in 1 2; do
        check "$1: the modem on COM$port was hung up" \
            hung_up_after_the_call "$sweep_dir/$1-com$port.log"
    done
}
stopped_by ctrl-c 130 rows-ctrl-c.csv

start_sweep_simulators session-end --records 300 --record-gap-ms 100
(cd "$sweep_dir" && exec "${wine_run[@]}" "$skzctl_exe" "${sweep_args[@]}" \
    --out rows-session-end.csv >stop-session-end.out 2>stop-session-end.err) &
stopped_sweep=$!
check "session end: the sweep's calls come up on both modems" calls_up session-end
timeout 120 wineboot --end-session || true
stopped_by session-end 143 rows-session-end.csv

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
documents_folder="$wine_user_folder/Documents/skz-remote"
# Started from its own folder, as Explorer and a pinned icon start it, skz-remote works in
# Documents\skz-remote, never in the install folder.
(cd "$installed" && timeout 120 wine "$installed/skz-remote.exe") &
check "skz-remote started in its install folder shows its window" window_shown "$main_title" 60
check "and works in Documents\\skz-remote, which it made" test -d "$documents_folder"
wineserver -k || true
wineserver -w
rm -rf "$documents_folder"
timeout 60 wine start /unix "$menu/skz-remote.lnk" || true
check "skz-remote starts from the Start menu" window_shown "$main_title" 60
check "its working folder Documents\\skz-remote was made" test -d "$documents_folder"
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

# The same for all users, as an administrator installs it silently.
timeout 300 wine "$dist/skz-remote-$version-setup.exe" /S /AllUsers || true
timeout 300 wineserver -w || true
machine_installed="$WINEPREFIX/drive_c/Program Files/skz-remote"
machine_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/skz-remote"
check "installed for all users in Program Files" \
    test -x "$machine_installed/skz-remote.exe" -a -f "$machine_installed/uninstall.exe"
check "all users' Start-menu entries" \
    test -f "$machine_menu/skz-remote.lnk" -a -f "$machine_menu/Graphic.lnk"
check "registered for the machine" \
    wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\skz-remote' /v UninstallString
timeout 300 wine "$machine_installed/uninstall.exe" /AllUsers /S || true
timeout 300 wineserver -w || true
check "the all-users uninstall removed the programs" \
    test ! -e "$machine_installed/skz-remote.exe" -a ! -e "$machine_menu"
check "and the machine's registration" \
    bash -c "! wine reg query 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\skz-remote' >/dev/null 2>&1"
install_end=$(date +%s)

# 5. skzctl.exe as a Russian Windows's user meets it: a report's PDF made with no window and no
#    box, "-" as standard output with the bytes of Linux, Russian names in arguments, and
#    Russian text on a console of code page 866.
russian_start=$(date +%s)
ensure_packages poppler-utils
ru="$work/russian"
mkdir -p "$ru/linux" "$ru/windows/Отчёты"
skzctl_exe="$dist/skz-remote-$version-win64/skzctl.exe"
on_windows() { # skzctl arguments...: in $ru/windows
    (cd "$ru/windows" && "${wine_run[@]}" "$skzctl_exe" "$@")
}
on_linux() { # skzctl arguments...: in $ru/linux
    (cd "$ru/linux" && XDG_DATA_HOME="$ru/linux/data" "$skzctl" "$@")
}
# The history in a folder of the user named in Russian, given as Windows names it.
ivan="$wine_user_folder/Иван"
ivan_db="C:\\users\\$(id -un)\\Иван\\h.sqlite"
cp "$work/linux/TextRes.txt" "$ru/windows/TextRes.txt"
on_linux import "$work/linux/TextRes.txt" --phone "$phone" --read-date 2026-03-14 \
    --db "$ru/linux/h.sqlite" >/dev/null 2>&1
on_windows import TextRes.txt --phone "$phone" --read-date 2026-03-14 --db "$ivan_db" \
    >"$ru/windows/import.out" 2>&1 || true
check "skzctl --db into a folder named in Russian" test -s "$ivan/h.sqlite"
no_replacement_character() { # folder
    ! find "$1" -maxdepth 2 -name $'*\xef\xbf\xbd*' | grep -q .
}
check "and no folder of U+FFFD characters" no_replacement_character "$wine_user_folder"

# "-" is standard output: the bytes of Linux, no CR added before an LF.
for form in csv textres; do
    on_linux history --phone "$phone" --db "$ru/linux/h.sqlite" "--$form" - \
        >"$ru/linux/history.$form" 2>/dev/null
    on_windows history --phone "$phone" --db "$ivan_db" "--$form" - \
        >"$ru/windows/history.$form" 2>"$ru/windows/history-$form.err" || true
    check "skzctl history --$form -: the bytes of Linux" \
        cmp "$ru/linux/history.$form" "$ru/windows/history.$form"
done
on_windows history --phone "$phone" --db "$ivan_db" --textres 'Отчёты\история.txt' \
    >/dev/null 2>&1 || true
check "skzctl history --textres into a folder named in Russian" \
    cmp "$ru/linux/history.textres" "$ru/windows/Отчёты/история.txt"

# The archive from the simulator into a folder named in Russian, and to standard output.
start_simulator "$ru/sim-out.log"
on_windows --port COM1 --phone "$phone" archive --no-store --out 'Отчёты\TextRes.txt' \
    >/dev/null 2>"$ru/windows/archive-out.err" || true
stop_simulator
check "skzctl archive --out into a folder named in Russian" \
    cmp "$work/linux/TextRes.txt" "$ru/windows/Отчёты/TextRes.txt"
start_simulator "$ru/sim-dash.log"
on_windows --port COM1 --phone "$phone" archive --no-store --out - \
    >"$ru/windows/archive.out" 2>"$ru/windows/archive-dash.err" || true
stop_simulator
check "skzctl archive --out -: the bytes of the file" \
    cmp "$work/linux/TextRes.txt" "$ru/windows/archive.out"
check "and no file named -" test ! -e "$ru/windows/-"

# The report: a PDF with its fonts inside and its Cyrillic readable, made by a run that ends
# by itself (a window or a box would hold it until the time-out).
report_made() {
    (cd "$ru/windows" && timeout 120 "${wine_run[@]}" "$skzctl_exe" report \
        --file 'Отчёты\TextRes.txt' --preset polarization --pdf 'Отчёты\отчёт.pdf' \
        >report.out 2>report.err)
}
check "skzctl report --pdf ends by itself" report_made
pdf="$ru/windows/Отчёты/отчёт.pdf"
fonts_embedded() {
    local fonts
    fonts=$(pdffonts "$pdf" | tail -n +3) || return 1
    [ -n "$fonts" ] && ! awk '{ if ($(NF - 4) != "yes") bad = 1 } END { exit !bad }' <<<"$fonts"
}
check "the report's fonts are embedded" fonts_embedded
pdffonts "$pdf" || true
check "its Cyrillic comes back out" \
    bash -c "pdftotext -layout '$pdf' - | grep -qF 'Отчёт о работе станции катодной защиты'"
# Without its platform plugin a report says so and ends; its help never needs one.
bare="$ru/no-platform"
cp -r "$dist/skz-remote-$version-win64" "$bare"
rm -rf "$bare/platforms"
help_without_platform() {
    (cd "$ru/windows" && timeout 60 wine "$bare/skzctl.exe" report --help) >"$bare.help" 2>&1 &&
        grep -q '^Usage: skzctl report' "$bare.help"
}
report_without_platform_refused() {
    local status=0
    (cd "$ru/windows" && timeout 60 wine "$bare/skzctl.exe" report --file TextRes.txt \
        --pdf bare.pdf) >"$bare.report" 2>&1 || status=$?
    [ "$status" -eq 1 ] && grep -q 'qwindows.dll' "$bare.report"
}
check "skzctl report --help needs no Qt platform" help_without_platform
check "a report without its platform plugin says why and ends" report_without_platform_refused

# Russian text on a console of code page 866, read back from its screen: standard output
# (an export) and standard error (a usage error naming an argument in Russian).
on_linux history --phone "$phone" --db "$ru/linux/h.sqlite" --textres - >"$ru/console-out.txt" 2>&1
on_linux history --format Отчёт >"$ru/console-err.txt" 2>&1 || true
console_shows() { # expected skzctl arguments...
    local expected=$1
    shift
    (cd "$ru/windows" && "${wine_run[@]}" "$build/bin/console_readback.exe" "Z:$expected" \
        "$skzctl_exe" "$@")
}
check "a console shows skzctl's Russian standard output" \
    console_shows "$ru/console-out.txt" history --phone "$phone" --db "$ivan_db" --textres -
check "and its Russian standard error" console_shows "$ru/console-err.txt" history --format Отчёт
russian_end=$(date +%s)
echo "skzctl in the Russian setting: $((russian_end - russian_start)) s"

finished=$(date +%s)
echo "Windows: build $((built - started)) s, layer tests $((ctest_end - ctest_start)) s," \
    "installer round $((install_end - install_start)) s, all $((finished - started)) s"
echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
