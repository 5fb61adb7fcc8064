#!/usr/bin/env bash
# runs-32-bit.sh: succeeds when this kernel runs 32-bit x86 programs, which
# 32-bit wine needs (some kernels are built or booted without them).
set -euo pipefail
probe=$(mktemp)
trap 'rm -f "$probe"' EXIT
python3 "$(dirname "$0")/probe-32-bit.py" "$probe"
chmod +x "$probe"
"$probe" 2>/dev/null
