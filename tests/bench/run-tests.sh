#!/bin/sh
# Runs every test: the native ones (sanitizers, fuzz targets, generator determinism) and the
# Windows ones under Wine with real windows, OpenGL, registry and sound.
set -eu
cd "$(dirname "$0")/../.."
. tests/bench/bench-env.sh
trap bench_stop EXIT INT TERM

status=0
ctest --test-dir build/native --output-on-failure --timeout 600 -j2 || status=1
# Each fuzz target's committed corpus once, then a short run from it.
ctest --test-dir build/fuzz --output-on-failure --timeout 600 -j2 || status=1

bench_start build/windows-x64 || { echo "run-tests: the test bench did not start" >&2; exit 1; }
# Two at a time: the end-to-end tests run alone, the registry users take turns.
ctest --test-dir build/windows-x64 --output-on-failure --timeout 600 -j2 || status=1
exit $status
