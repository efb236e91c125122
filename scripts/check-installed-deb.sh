#!/usr/bin/env bash
# Installs the package file given, starts every program once from its installed path and
# removes the package again (also when a start fails). skz-remote and Graphic run on the
# offscreen platform until the time-out ends them: that they are still running then is
# the success. Each is started from a terminal in a scratch folder and once through its
# menu entry, whose starter must make the work folder in the home folder.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
[ $# -eq 1 ] && [ -f "$1" ] || { echo "usage: $0 skz-remote_<version>_<arch>.deb" >&2; exit 2; }
package=$(realpath "$1")

scratch=$(mktemp -d)
remove() {
    as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q skz-remote >/dev/null || true
    rm -rf "$scratch"
}
trap remove EXIT
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$package"

stays_up() { # <what> <command...>: runs offscreen for 5 s, expecting the time-out to end it
    local what=$1 status=0
    shift
    QT_QPA_PLATFORM=offscreen timeout 5 "$@" || status=$?
    if [ "$status" -ne 124 ]; then
        echo "$what: ended with status $status instead of running until the time-out" >&2
        exit 1
    fi
    echo "$what: started and kept running"
}

menu_command() { # <desktop entry>: its Exec line as words
    sed -n 's/^Exec=//p' "/usr/share/applications/$1"
}

mkdir "$scratch/terminal" "$scratch/home"
(cd "$scratch/terminal" && stays_up "skz-remote from a terminal" /usr/bin/skz-remote)
(cd "$scratch/terminal" && stays_up "Graphic from a terminal" /usr/bin/Graphic)
for entry in org.skzremote.skzremote.desktop org.skzremote.graphic.desktop; do
    read -r -a command <<<"$(menu_command "$entry")"
    (cd / && HOME="$scratch/home" stays_up "$entry from the menu" "${command[@]}")
done
[ -d "$scratch/home/skz-remote" ] || { echo "the menu start made no ~/skz-remote" >&2; exit 1; }

/usr/bin/skzctl --help >/dev/null
echo "skzctl --help: done"
/usr/bin/skz-station-sim --help >/dev/null
echo "skz-station-sim --help: done"
