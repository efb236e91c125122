#!/usr/bin/env bash
# Builds skz-remote and runs it against the built-in station simulator: skz-station-sim
# serves a GSM modem and a station on a pseudo-terminal, "demo/Preset.ini" sends COM1 there,
# and the program starts in demo/. The simulator stops when the program ends.
set -euo pipefail
cd "$(dirname "$0")"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<'MSG'
skz-remote is a desktop program and there is no display here (neither DISPLAY nor
WAYLAND_DISPLAY is set). Run it from a desktop session, or under a virtual display:

    xvfb-run -a ./run.sh        (Debian package xvfb)
MSG
    exit 1
fi

source scripts/ensure-packages.sh
ensure_packages "${SKZ_PACKAGES[@]}"

build=build/run
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DSKZ_BUILD_TESTS=OFF >/dev/null
# All four programs, every time; no more compile jobs than the machine has cores.
cmake --build "$build" --parallel "$(nproc 2>/dev/null || echo 2)" \
    --target skz-remote Graphic skzctl skz-station-sim
simulator_program="$build/tools/station-sim/skz-station-sim"
cat <<PROGRAMS
Built:
  $PWD/$build/bin/skz-remote
  $PWD/$build/bin/Graphic
  $PWD/$build/bin/skzctl
  $PWD/$simulator_program
PROGRAMS

# The users read numbers and dates in Russian: the demo runs in a Russian locale, made
# here when the system has none.
russian=ru_RU.UTF-8
locales=$(locale -a 2>/dev/null || true)
if ! grep -qix 'ru_RU\.utf-\?8' <<<"$locales"; then
    ensure_packages locales
    echo "Making the locale $russian for the demo"
    as_root localedef -i ru_RU -c -f UTF-8 "$russian" ||
        echo "The locale $russian could not be made; the demo runs in the current one." >&2
fi

demo="$PWD/demo"
mkdir -p "$demo"
link="$demo/ttySKZ"
"$simulator_program" --link "$link" >"$demo/station-sim.out" 2>&1 &
simulator=$!
trap 'kill "$simulator" 2>/dev/null || true; wait "$simulator" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    grep -q '^READY ' "$demo/station-sim.out" 2>/dev/null && break
    kill -0 "$simulator" 2>/dev/null || { cat "$demo/station-sim.out" >&2; exit 1; }
    sleep 0.1
done

# COM1 goes to the simulator; the numbers already stored stay. A new file starts as the
# program's own first file would (one default number, the balance code).
presets="$demo/Preset.ini"
if [ -f "$presets" ]; then
    awk 'BEGIN { skip = 0 }
         /^[ \t]*\[/ { skip = (toupper($0) ~ /^[ \t]*\[PORTS\]/) }
         !skip' "$presets" >"$presets.new"
else
    printf '[PHONE]\r\nNUMBER1=0501234567\r\nNUMBER_PHONE=1\r\n\r\n[USSD_PHONE]\r\nUSSD_balans=*101#\r\n\r\n' \
        >"$presets.new"
fi
printf '[PORTS]\r\nCOM1=%s\r\n' "$link" >>"$presets.new"
mv "$presets.new" "$presets"

echo "Station simulator on $link; choose the number 0501234567 and press \"Параметры\"."
cd "$demo"
if grep -qix 'ru_RU\.utf-\?8' <<<"$(locale -a 2>/dev/null || true)"; then
    export LANG=$russian LC_ALL=$russian
fi
"../$build/bin/skz-remote"
