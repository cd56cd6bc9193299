#!/bin/sh
# Runs the full-screen saver under Wine: on the current X display until it closes, or, with no
# display, on a virtual one for a few seconds, saving a screenshot to build/screenshot.png.
set -eu
cd "$(dirname "$0")/../.."
build=$1
. tests/bench/bench-env.sh
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  export WINEPREFIX="$(pwd)/$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  exec "$WINE" "$build/Vantrel.scr" /s
fi
trap bench_stop EXIT INT TERM
bench_start "$build"
"$WINE" "$build/Vantrel.scr" /s &
saver=$!
sleep 6
import -window root build/screenshot.png
kill "$saver" 2>/dev/null || true
wait "$saver" 2>/dev/null || true
echo "No X display: ran the saver on a virtual one; screenshot in build/screenshot.png"
