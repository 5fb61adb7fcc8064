#!/usr/bin/env bash
# Runs clang-tidy with the committed .clang-tidy over the program's own
# sources (src, config, updater, tools) in the compile database of a build
# folder, two files at a time; fails on any warning.
#   tools/tidy.sh [build folder, default build/] [jobs, default 2]
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${1:-$ROOT/build}
JOBS=${2:-2}
if [ ! -f "$BUILD/compile_commands.json" ]; then
  echo "no compile database in $BUILD: configure with CMake first" >&2
  exit 1
fi
# Generated sources (the packed asset tables) live under the build folder and
# are not ours to tidy.
output=$(run-clang-tidy -quiet -p "$BUILD" -j "$JOBS" "^$ROOT/(src|config|updater|tools)/" 2>&1) || status=$?
# Colours off: the findings are read line by line.
output=$(sed "s/\x1b\[[0-9;]*m//g" <<<"$output")
warnings=$(grep -E '^/[^ ]+:[0-9]+:[0-9]+: (warning|error):' <<<"$output" | sort -u || true)
if [ -n "$warnings" ] || [ "${status:-0}" -ne 0 ]; then
  echo "$warnings"
  [ -n "$warnings" ] || echo "$output" | tail -40
  echo "clang-tidy: $(grep -c . <<<"$warnings") finding(s)"
  exit 1
fi
echo "clang-tidy: no findings"
