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
echo "run-views-bench: load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
