#!/usr/bin/env bash
# Runs a command against an X server of its own, on whatever display is free.
set -euo pipefail

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp +extension RANDR &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null || true' EXIT
# The tests' hang guard when ctest runs this; a minute by hand.
read -r -t "${HANG_GUARD_S:-60}" display <&"$fd"
export DISPLAY=":$display"
export QT_QPA_PLATFORM=xcb
"$@"
