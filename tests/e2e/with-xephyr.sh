#!/usr/bin/env bash
# Runs a command against a nested X server with two screens side by side, joined
# by Xinerama (RANDR off, so that Qt takes its screens from Xinerama). Needs an
# X server to nest in, as with-xvfb.sh gives.
set -euo pipefail

exec {fd}<> <(:)
Xephyr -displayfd "$fd" -screen 640x480 -screen 800x600 +xinerama -extension RANDR -nolisten tcp &
xephyr=$!
trap 'kill "$xephyr" 2>/dev/null; wait "$xephyr" 2>/dev/null || true' EXIT
# The tests' hang guard when ctest runs this; a minute by hand.
read -r -t "${HANG_GUARD_S:-60}" display <&"$fd"
export DISPLAY=":$display"
"$@"
