#!/usr/bin/env bash
# Builds the Debian package skz-remote and checks it with lintian. The build runs in a copy
# of this tree, so that the source folder stays clean: the copy, the .deb and the .changes
# go to the folder given (default build/package), which is emptied first.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh

out=$(realpath -m "${1:-build/package}")
rm -rf "$out"
copy="$out/skz-remote"
mkdir -p "$copy"
git ls-files -z --cached --others --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$copy"

ensure_build_depends "$copy"
ensure_packages lintian
(cd "$copy" && dpkg-buildpackage -us -uc -b)
lintian --fail-on error,warning --info "$out"/*.changes
ls "$out"/*.deb
