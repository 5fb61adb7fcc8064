#!/usr/bin/env bash
# Formats every C++ file of the tree with the committed .clang-format.
#   tools/format.sh          rewrites the files in place
#   tools/format.sh --check  changes nothing; lists the files that differ and fails
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$ROOT"

mapfile -t files < <(find src config updater tools tests installer-ui -type f \
  \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) 2>/dev/null | sort)

if [ "${1:-}" != "--check" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
# One run over every file: clang-format names each place that differs.
status=0
report=$(clang-format --dry-run -Werror "${files[@]}" 2>&1) || status=$?
mapfile -t differ < <(grep -oE '^[^:]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u)
if [ "$status" -ne 0 ] && [ "${#differ[@]}" -eq 0 ]; then
  echo "$report" >&2
  exit 1
fi
for file in "${differ[@]}"; do
  echo "$file differs from .clang-format (tools/format.sh rewrites it)"
done
echo "${#files[@]} files checked, ${#differ[@]} differ"
[ "${#differ[@]}" -eq 0 ]
