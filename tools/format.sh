#!/usr/bin/env bash
# Formats the tree with its committed styles: the C++ files with
# .clang-format, the interface's scripts (ui/, and the Node scripts of tools/
# and bench/) with Prettier and .prettierrc.json.
#   tools/format.sh [cpp|scripts]          rewrites the files in place (both when unnamed)
#   tools/format.sh --check [cpp|scripts]  changes nothing; lists the files that differ and fails
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"

check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
which=${1:-all}

format_cpp() {
  local files differ report status=0
  mapfile -t files < <(find src config updater tools tests installer-ui -type f \
    \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) 2>/dev/null | sort)
  if [ "$check" -eq 0 ]; then
    clang-format -i "${files[@]}"
    return 0
  fi
  # One run over every file: clang-format names each place that differs.
  report=$(clang-format --dry-run -Werror "${files[@]}" 2>&1) || status=$?
  mapfile -t differ < <(grep -oE '^[^:]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u)
  if [ "$status" -ne 0 ] && [ "${#differ[@]}" -eq 0 ]; then
    echo "$report" >&2
    return 1
  fi
  for file in "${differ[@]}"; do
    echo "$file differs from .clang-format (tools/format.sh rewrites it)"
  done
  echo "${#files[@]} C++ files checked, ${#differ[@]} differ"
  [ "${#differ[@]}" -eq 0 ]
}

# Prettier is pinned in ui/package.json; ./test installs it first.
format_scripts() {
  # No --cache: Prettier's cache can record a file that differs as formatted
  # (a --list-different run stores every file it read), after which a check
  # passes a file it should name. Reading every file takes a processor about
  # half a minute, at the lowest priority beside the other suites.
  local prettier=("$ROOT/ui/node_modules/.bin/prettier")
  local globs=("ui/**/*.{ts,tsx,js,mjs}" "tools/*.mjs" "bench/**/*.mjs")
  if [ "$check" -eq 0 ]; then
    "${prettier[@]}" --log-level warn --write "${globs[@]}"
    return 0
  fi
  # --list-different names each file that differs, one a line.
  local differ status=0
  differ=$("${prettier[@]}" --list-different "${globs[@]}") || status=$?
  if [ "$status" -ne 0 ] && [ -z "$differ" ]; then
    return "$status"
  fi
  if [ -n "$differ" ]; then
    sed 's/$/ differs from .prettierrc.json (tools\/format.sh rewrites it)/' <<<"$differ"
    return 1
  fi
  echo "the interface's scripts match .prettierrc.json"
}

case "$which" in
  cpp) format_cpp ;;
  scripts) format_scripts ;;
  all) format_cpp && format_scripts ;;
  *) echo "usage: tools/format.sh [--check] [cpp|scripts]" >&2 && exit 2 ;;
esac
