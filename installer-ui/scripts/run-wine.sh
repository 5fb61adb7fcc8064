#!/usr/bin/env bash
# run-wine.sh SOURCE BUILD SCREENSHOTS
# The plug-in inside Windows programs under wine, on a virtual display.
#  1. 32-bit wine where this machine has it; elsewhere wine64 with the 64-bit
#     build of the same code.
#  2. The harness drives the library as the installer does, paints every role
#     and checks the pixels (pictures kept as SCREENSHOTS/installer-ui/harness-*.png).
#  3. An installer made by makensis with the plug-in runs; its restyled pages
#     are saved as SCREENSHOTS/installer-ui/installer-*.png and checked for the
#     palette's colours.
# The libraries come from build-dll.sh (the CTest fixture before this one).
set -euo pipefail
SOURCE=$(cd "$1" && pwd)
BUILD=$2
SHOTS=$3/installer-ui
ROOT=$(cd "$SOURCE/.." && pwd)
# A display of its own: the installer is driven by key presses, which must
# not go to windows of other suites sharing a display.
if [ -z "${VQUI_OWN_DISPLAY:-}" ]; then
  exec env -u DISPLAY -u WAYLAND_DISPLAY VQUI_OWN_DISPLAY=1 "$ROOT/tools/with-display.sh" "$0" "$@"
fi

say() { printf '==> %s\n' "$*" >&2; }

# wine64 and makensis come with the machine's packages (tools/apt-packages.txt).
# The 32-bit build runs where wine32-usable.sh says so; elsewhere the 64-bit
# build of the same code runs under wine64 (build-dll.sh makes it then).
if "$SOURCE/scripts/wine32-usable.sh"; then
  ARCH=i686 TARGET=x86-unicode
else
  say "no 32-bit wine here: testing the 64-bit build under wine64"
  ARCH=x86_64 TARGET=amd64-unicode
fi
BIN="$BUILD/$ARCH"
[ -f "$BIN/vqui.dll" ] && [ -f "$BIN/harness.exe" ] || { echo "no $ARCH build in $BIN" >&2; exit 1; }

export WINEPREFIX="$BUILD/wine-$ARCH" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
installer_pid=""
cleanup() {
  if [ -n "$installer_pid" ]; then kill "$installer_pid" 2>/dev/null || true; fi
  wineserver -k 2>/dev/null || true
}
trap cleanup EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  say "making the wine prefix $WINEPREFIX"
  wineboot -i >/dev/null 2>&1
fi

rm -rf "$SHOTS"
mkdir -p "$SHOTS"
status=0

# The display's dots per inch, in the prefix's settings; a new wine session reads them.
set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -w
}
# Runs the harness with ARGS; an end other than 0 is reported with its status,
# so that a crash after the last check is told apart from a failed check.
run_harness() {
  local what=$1 code=0
  shift
  (cd "$BIN" && wine harness.exe "$(winepath -w "$SHOTS")" "$@") || code=$?
  if [ "$code" -ne 0 ]; then
    echo "not ok - the harness $what ended with status $code"
    status=1
  fi
}
say "harness at 144 dots per inch (s = 1.5)"
set_dpi 144
run_harness "at 144 dots per inch" scale
say "harness at 96 dots per inch (s = 1)"
set_dpi 96
run_harness "at 96 dots per inch"
for picture in "$SHOTS"/harness-*.bmp; do
  convert "$picture" "${picture%.bmp}.png" && rm "$picture"
done

say "installer made by makensis"
makensis -V2 -DTARGET="$TARGET" -DPLUGIN_DIR="$BIN" -DOUT="$BIN/installer-test.exe" "$SOURCE/installer/installer.nsi"
rm -f "$BIN/init-answer.txt"
wine "$BIN/installer-test.exe" >/dev/null 2>&1 &
installer_pid=$!

# Waits up to a minute for COMMAND to succeed.
wait_for() {
  for _ in $(seq 300); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  return 1
}
window=""
find_window() { window=$(xdotool search --name '^Marrowlace Setup' | head -1) && [ -n "$window" ]; }
# Saves the installer's window as NAME once it shows each colour given.
shot_showing() {
  local name=$1
  shift
  import -window "$window" "$SHOTS/$name.png" && python3 "$SOURCE/scripts/has-colours.py" "$SHOTS/$name.png" "$@"
}
expect() {
  local what=$1
  shift
  if "$@"; then echo "ok - $what"; else echo "not ok - $what"; status=1; fi
}

palette_primary=B23A26 palette_raised=FAF7F1 palette_bg=F2ECE1 palette_track=BFB09A
if wait_for find_window; then
  expect "the installer's Init answers 1" test "$(cat "$BIN/init-answer.txt" 2>/dev/null)" = 1
  expect "the directory page shows a primary button and a field in the palette" \
    wait_for shot_showing installer-directory "$palette_primary:200" "$palette_raised:200" "$palette_bg"
  xdotool windowfocus --sync "$window" key Return 2>/dev/null || xdotool key --window "$window" Return
  expect "the files page shows the dashed track and the fill" \
    wait_for shot_showing installer-progress "$palette_track:10" "$palette_primary:10"
  expect "the installation completes" wait_for xdotool search --name '^Marrowlace Setup: Completed'
  expect "the completed page shows a full bar and the primary Close button" \
    wait_for shot_showing installer-complete "$palette_primary:400"
  xdotool windowfocus --sync "$window" key Return 2>/dev/null || xdotool key --window "$window" Return
  expect "the installer ends when closed" wait_for bash -c "! kill -0 $installer_pid"
else
  echo "not ok - the installer's window did not appear"
  status=1
fi
exit $status
