#!/bin/sh
# Runs the frame-cost benchmark of the three clocks (bench/frame_bench.cpp) on a 1920 by 1080
# virtual screen and prints its table: under Wine for a Windows build, natively for the Linux
# build (build/linux). Extra arguments go to the benchmark (--quick for a short run, --csv FILE
# for the raw samples; see frame_bench --help).
# usage: tests/bench/run-bench.sh <windows or linux build dir> [benchmark options...]
set -eu
cd "$(dirname "$0")/../.."
build=${1:?usage: tests/bench/run-bench.sh <windows or linux build dir> [benchmark options...]}
shift
# A build tree configured before the benchmark's CMake file existed does not know the target yet.
[ -f "$build/frame_bench.exe" ] || [ -f "$build/frame_bench" ] || cmake "$build" >/dev/null
cmake --build "$build" --target frame_bench >/dev/null
export VANTREL_SCREEN="${VANTREL_SCREEN:-1920x1080x24}"
. tests/bench/bench-env.sh
trap bench_stop EXIT INT TERM
if [ -f "$build/frame_bench.exe" ]; then
  # NOTE: called in a condition so that set -e does not stop inside it: on a new prefix
  # `$WINESERVER -p` fails because wineboot's server is still up, which is harmless.
  bench_start "$build" || { echo "run-bench: the bench did not start" >&2; exit 1; }
  echo "run-bench: $(nproc) CPUs, Xvfb screen $VANTREL_SCREEN, $("$WINE" --version)"
  run() { "$WINE" "$build/frame_bench.exe" "$@"; }
else
  VANTREL_NO_WINE=1 bench_start "$build" || { echo "run-bench: the bench did not start" >&2; exit 1; }
  echo "run-bench: $(nproc) CPUs, Xvfb screen $VANTREL_SCREEN, Linux $(uname -r)"
  run() { "$build/frame_bench" "$@"; }
fi
# Other work on the machine slows every figure alike; the load average says how much there was.
echo "run-bench: load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
run "$@"
echo "run-bench: load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
