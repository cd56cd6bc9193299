#!/bin/sh
# Runs the monitors benchmark (bench/views_bench.cpp): each clock on every monitor against the
# main monitor alone, with two and then three monitors of 1920 by 1080 side by side.
# usage: tests/bench/run-views-bench.sh <windows build dir> [frames]
set -eu
cd "$(dirname "$0")/../.."
build=${1:?usage: tests/bench/run-views-bench.sh <windows build dir> [frames]}
frames=${2:-1000}
[ -f "$build/views_bench.exe" ] || cmake "$build" >/dev/null
cmake --build "$build" --target views_bench >/dev/null
export VANTREL_SCREEN=5760x1080x24
. tests/bench/bench-env.sh
trap bench_stop EXIT INT TERM
bench_start "$build" || { echo "run-views-bench: the bench did not start" >&2; exit 1; }
echo "run-views-bench: $(nproc) CPUs, load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for monitors in 2 3; do
  "$WINE" "$build/views_bench.exe" "$monitors" 1920 1080 "$frames"
done
bench_stop

# The running saver's share of a core, with three monitors of 1920 by 1080 (the main one in the
# middle), showing the bird clock on the main monitor and then on every monitor.
export VANTREL_MONITORS="1920x1080 *1920x1080 1920x1080"
unset VANTREL_SCREEN
bench_start "$build" || { echo "run-views-bench: the bench did not start" >&2; exit 1; }
hz=$(getconf CLK_TCK)
xvfb=$(head -n 1 "$BENCH_DIR/pids")
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
echo "| Monitors | the saver, share of a core | Xvfb, share of a core |"
echo "|---|---|---|"
for mode in 0 1; do
  "$WINE" reg add 'HKCU\Software\Talmori\Vantrel' /v Monitors /t REG_DWORD /d "$mode" /f >/dev/null 2>&1
  "$WINE" reg add 'HKCU\Software\Talmori\Vantrel' /v TicTac /t REG_SZ /d 0 /f >/dev/null 2>&1
  "$WINE" "$build/Vantrel.scr" /s >/dev/null 2>&1 &
  saver=$!
  "$WINE" "$build/window_probe.exe" saver 15000 >/dev/null
  sleep 5
  s0=$(ticks "$saver"); x0=$(ticks "$xvfb"); t0=$(date +%s.%N)
  sleep 20
  s1=$(ticks "$saver"); x1=$(ticks "$xvfb"); t1=$(date +%s.%N)
  awk -v m="$mode" -v s="$((s1 - s0))" -v x="$((x1 - x0))" -v t="$t1" -v t0="$t0" -v hz="$hz" 'BEGIN {
    d = (t - t0) * hz; printf "| %s | %.3f | %.3f |\n", m == 0 ? "0, the main one" : "1, every one", s / d, x / d }'
  kill "$saver" 2>/dev/null || true
  wait "$saver" 2>/dev/null || true
done
echo "run-views-bench: load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
