#!/usr/bin/env bash
# The tree's format (clang-format, .clang-format) and static analysis (clang-tidy, the checks
# of .clang-tidy) over the product's and tools' sources, with the compile commands of the build
# that ./test.sh made. Exits non-zero on any difference or finding.
#   scripts/check-static.sh [BUILD]    BUILD: build/test by default
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/ensure-packages.sh
ensure_packages clang-format clang-tidy
build=${1:-build/test}

git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
echo "clang-format: the tree is formatted"

root=$(pwd)
# Any clang-tidy that fails, on a finding (warnings are errors) or otherwise, fails the run.
if ! run-clang-tidy -quiet -p "$build" -j "$(nproc)" "^$root/(src|tools)/" >"$build/clang-tidy.log" 2>&1; then
    grep -E '(warning|error): ' "$build/clang-tidy.log" >&2 || tail -n 20 "$build/clang-tidy.log" >&2
    echo "clang-tidy: findings or failures above (whole output in $build/clang-tidy.log)" >&2
    exit 1
fi
echo "clang-tidy: no findings"
