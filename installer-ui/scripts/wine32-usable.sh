#!/usr/bin/env bash
# wine32-usable.sh: succeeds when the wine suite can run the 32-bit build:
# this kernel runs 32-bit x86 programs and 32-bit wine is installed.
# Elsewhere the suite runs the 64-bit build of the same code under wine64.
set -euo pipefail
"$(dirname "$0")/runs-32-bit.sh" &&
  dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'install ok installed'
