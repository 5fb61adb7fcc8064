#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over the program's own
# sources in the compile database of a build folder; fails on any warning.
#   tools/tidy.sh [--no-tests] [build folder, default build/] [jobs, default 2] [folder ...]
# Folders are given from the root (src/shell, config); by default src,
# config, updater and tools. --no-tests leaves out the *_test.cpp files: the
# test suite tidies the program's sources and leaves tests to a whole run.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
skip_tests=""
if [ "${1:-}" = "--no-tests" ]; then
  skip_tests="(?!.*_test\.cpp$)"
  shift
fi
BUILD=${1:-$ROOT/build}
JOBS=${2:-2}
shift $(($# < 2 ? $# : 2))
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(src config updater tools)
if [ ! -f "$BUILD/compile_commands.json" ]; then
  echo "no compile database in $BUILD: configure with CMake first" >&2
  exit 1
fi
# Only files directly in a given folder or in one below it; the generated
# sources (the packed asset tables) live under the build folder and are not
# ours to tidy.
alternatives=$(
  IFS='|'
  echo "${folders[*]}"
)
pattern="^$ROOT/($alternatives)/$skip_tests"
# Files found clean before with the same inputs are not run again (see tidy-cache.py).
cache="${MARROWLACE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/marrowlace}/clang-tidy"
listed=$(python3 "$ROOT/tools/tidy-cache.py" pending "$BUILD" "$cache" "$ROOT" "$pattern")
mapfile -t pending < <(grep . <<<"$listed" || true)
if [ ${#pending[@]} -eq 0 ]; then
  echo "clang-tidy: no findings (every file unchanged since a clean run)"
  exit 0
fi
exact=()
for file in "${pending[@]}"; do
  exact+=("^$(sed 's/[].[^$*+?(){}|\\]/\\&/g' <<<"$file")\$")
done
database=$(mktemp -d)
trap 'rm -rf "$database"' EXIT
python3 "$ROOT/tools/tidy-cache.py" database "$BUILD" "$database"
output=$(run-clang-tidy -quiet -p "$database" -j "$JOBS" "${exact[@]}" 2>&1) || status=$?
# Colours off: the findings are read line by line.
output=$(sed "s/\x1b\[[0-9;]*m//g" <<<"$output")
warnings=$(grep -E '^/[^ ]+:[0-9]+:[0-9]+: (warning|error):' <<<"$output" | sort -u || true)
if [ -n "$warnings" ] || [ "${status:-0}" -ne 0 ]; then
  echo "$warnings"
  [ -n "$warnings" ] || echo "$output" | tail -40
  echo "clang-tidy: $(grep -c . <<<"$warnings") finding(s)"
  exit 1
fi
python3 "$ROOT/tools/tidy-cache.py" clean "$BUILD" "$cache" "$ROOT" "${pending[@]}"
echo "clang-tidy: no findings"
