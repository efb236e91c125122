#!/usr/bin/env bash
# Fails when a layer includes a layer above it, or Qt where it may use none. Each rule names a
# folder and the include patterns (extended regular expressions on the included name) that
# must not appear in it: "Q" stands for every Qt header.
#   scripts/check-layers.sh [ROOT]     ROOT: the source tree, the checkout by default
set -uo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root" || exit 2

rules=(
    "src/proto|Q|(link|store|analysis|report|station|windowtext|gui|cli|graphic)/"
    "src/workfolder|(proto|link|store|windowtext|analysis|report|station|gui|cli|graphic)/"
    "src/analysis|Q|(link|store|report|station|windowtext|gui|cli|graphic)/"
    "src/report|(link|store|station|windowtext|gui|cli|graphic)/"
    "src/store|(link|analysis|report|station|windowtext|gui|cli|graphic)/"
    "src/windowtext|(link|analysis|report|station|gui|cli|graphic)/"
    "src/link|(store|analysis|report|station|windowtext|gui|cli|graphic)/"
    "src/station|(windowtext|gui|cli|graphic)/"
    "src/gui|(cli|graphic)/"
    "src/cli|(gui|graphic|windowtext)/"
    "src/cli/common|cli/(sweep|commands)/"
    "src/cli/sweep|cli/commands/"
    "tools/graphic|(link|gui|cli)/"
    "tools/station-sim|(link|store|analysis|report|station|windowtext|gui|cli|graphic)/"
)

found=0
for rule in "${rules[@]}"; do
    folder=${rule%%|*}
    forbidden=${rule#*|}
    [ -d "$folder" ] || continue
    while IFS= read -r hit; do
        echo "$hit: a layer above $folder, or Qt where it uses none" >&2
        found=1
    done < <(grep -rnE --include='*.h' --include='*.cpp' \
        "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($forbidden)" "$folder")
done
exit "$found"
