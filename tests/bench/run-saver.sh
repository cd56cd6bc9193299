#!/bin/sh
# Runs the full-screen saver under Wine: on the current X display until it closes, or, with no
# display, on a virtual one for a few seconds, saving a screenshot to build/screenshot.png.
# With a clock index (0 bird clock, 1 Westminster, 2 alarm clock), stores it as the saver's
# chosen clock in the build's Wine prefix first; without one, the stored choice stands.
# usage: tests/bench/run-saver.sh <windows build dir> [clock index]
set -eu
cd "$(dirname "$0")/../.."
build=$1
clock=${2:-}
. tests/bench/bench-env.sh
case "$clock" in
  ""|0|1|2) ;;
  *) echo "run-saver: the clock is 0, 1 or 2, not '$clock'" >&2; exit 2 ;;
esac
choose_clock() {
  [ -z "$clock" ] || "$WINE" reg add 'HKCU\Software\Talmori\Vantrel' /v Clock /t REG_DWORD /d "$clock" /f >/dev/null
}
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  export WINEPREFIX="$(pwd)/$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  choose_clock
  exec "$WINE" "$build/Vantrel.scr" /s
fi
trap bench_stop EXIT INT TERM
bench_start "$build"
choose_clock
"$WINE" "$build/Vantrel.scr" /s &
saver=$!
sleep 6
import -window root build/screenshot.png
kill "$saver" 2>/dev/null || true
wait "$saver" 2>/dev/null || true
echo "No X display: ran the saver on a virtual one; screenshot in build/screenshot.png"
