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
differ=0
for file in "${files[@]}"; do
  if ! clang-format --dry-run -Werror "$file" >/dev/null 2>&1; then
    echo "$file differs from .clang-format (tools/format.sh rewrites it)"
    differ=$((differ + 1))
  fi
done
echo "${#files[@]} files checked, $differ differ"
[ "$differ" -eq 0 ]
