#!/bin/sh
# Runs the Linux hack: in a window of its own on the current X display until a key, a click or
# the window manager closes it, or, with no display, full-screen on a virtual one for a few
# seconds, saving a screenshot to build/screenshot.png. With a clock index (0 bird clock,
# 1 Westminster, 2 alarm clock) it shows that clock, else the bird clock.
# usage: tests/bench/run-hack.sh <linux build dir> [clock index]
set -eu
cd "$(dirname "$0")/../.."
hack=$1/vantrel
clock=${2:-0}
case "$clock" in
  0|1|2) ;;
  *) echo "run-hack: the clock is 0, 1 or 2, not '$clock'" >&2; exit 2 ;;
esac
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$hack" -clock "$clock"
fi
. tests/bench/bench-env.sh
bench_displays_start
trap bench_displays_stop EXIT INT TERM
bench_start_xvfb main 1024x768x24
export DISPLAY="$BENCH_main"
"$hack" -root -clock "$clock" &
shown=$!
sleep 4
import -window root build/screenshot.png
# The hack goes before its display does.
kill "$shown"
wait "$shown" || true
echo "No X display: ran the hack on a virtual one; screenshot in build/screenshot.png"
