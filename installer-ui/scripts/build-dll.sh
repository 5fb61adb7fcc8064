#!/usr/bin/env bash
# build-dll.sh SOURCE BUILD
# Cross-builds vqui.dll and the harness for 32-bit Windows (the library the
# installer ships) and, where the wine suite cannot run the 32-bit build
# (no 32-bit programs or no 32-bit wine here), for 64-bit Windows too (what
# wine64 runs in that suite). Then checks each
# library with objdump: exactly the exports Init, Progress and Style, under
# those undecorated names, and imports from system libraries only.
set -euo pipefail
SOURCE=$1
BUILD=$2

ALLOWED_IMPORTS="gdi32.dll gdiplus.dll kernel32.dll msvcrt.dll user32.dll uxtheme.dll"
status=0

check_library() {
  local arch=$1 dll=$2 format=$3
  local dump exports imports
  dump=$("$arch-w64-mingw32-objdump" -p "$dll")
  if ! grep -q "file format $format" <<<"$("$arch-w64-mingw32-objdump" -f "$dll")"; then
    echo "$dll: not $format"
    status=1
  fi
  exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | grep -E '^\s+\[' | grep -oE '\] +[^ ]+$' | awk '{print $2}' | tr '\n' ' ')
  if [ "$exports" != "Init Progress Style " ]; then
    echo "$dll exports '$exports', not 'Init Progress Style '"
    status=1
  fi
  imports=$(grep -oE 'DLL Name: .*' <<<"$dump" | awk '{print tolower($3)}' | sort -u)
  for name in $imports; do
    if ! grep -qw -- "$name" <<<"$ALLOWED_IMPORTS"; then
      echo "$dll imports $name, which is not a system library"
      status=1
    fi
  done
  echo "$dll ($format): exports $exports; imports $(tr '\n' ' ' <<<"$imports")"
}

build() {
  local arch=$1 format=$2
  local dir="$BUILD/$arch"
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$SOURCE/win" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$SOURCE/mingw-$arch.cmake" >/dev/null
  fi
  cmake --build "$dir" -j 4 | grep -vE '^\[[0-9]+/[0-9]+\] (Building|Linking)' || true
  test -f "$dir/vqui.dll" -a -f "$dir/harness.exe"
  check_library "$arch" "$dir/vqui.dll" "$format"
}

build i686 pei-i386
if ! "$SOURCE/scripts/wine32-usable.sh"; then
  build x86_64 pei-x86-64
fi
exit $status
