#!/usr/bin/env bash
# with-display.sh COMMAND [ARGS...]
# Runs COMMAND with a display and a session bus, starting Xvfb (a virtual
# display) and a private D-Bus session where they are missing.
set -euo pipefail

xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; true' EXIT

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # Xvfb picks a free display itself and writes its number once it is ready,
  # so two runs started at the same moment never share one. It never resets
  # when its last client leaves: a program started in that moment would find
  # no display.
  numbers=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset 3>"$numbers" >/dev/null 2>&1 &
  xvfb_pid=$!
  n=""
  for _ in $(seq 200); do
    n=$(tr -dc '0-9' <"$numbers")
    [ -n "$n" ] && break
    sleep 0.05
  done
  rm -f "$numbers"
  [ -n "$n" ] || { echo "==> Xvfb did not start" >&2; exit 1; }
  export DISPLAY=":$n"
  # WebKit's DMA-BUF renderer needs a GPU that Xvfb does not have.
  export WEBKIT_DISABLE_DMABUF_RENDERER=1
  printf '==> no display: running under Xvfb on %s (nothing appears on a screen)\n' "$DISPLAY" >&2
fi
# The system's portal services are not needed and only add noise.
export GTK_USE_PORTAL=0 NO_AT_BRIDGE=1

if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  dbus-run-session -- "$@"
else
  "$@"
fi
