#!/bin/sh
# Runs every test: the native ones (sanitizers, fuzz targets, generator determinism), the Linux
# build's (the clocks drawn with GLX on Xvfb) and the Windows ones under Wine with real windows,
# OpenGL, registry and sound.
set -eu
cd "$(dirname "$0")/../.."
. tests/bench/bench-env.sh
trap bench_stop EXIT INT TERM

status=0
ctest --test-dir build/native --output-on-failure --timeout 600 -j2 || status=1
# Each fuzz target's committed corpus once, then a short run from it.
ctest --test-dir build/fuzz --output-on-failure --timeout 600 -j2 || status=1

# Every bench, this one and those the end-to-end scripts start, copies one new prefix.
bench_template build/windows-x64/wineprefix-template
bench_start build/windows-x64 || { echo "run-tests: the test bench did not start" >&2; exit 1; }
# The Linux build's tests, natively, on the bench's display and sound server: the clocks', the
# sound player's, the hack's, its package's and the hack under the real XScreenSaver daemon (the
# scripts among them start displays of their own).
ctest --test-dir build/linux --output-on-failure --timeout 600 -j2 || status=1
# The end-to-end and soak scripts have benches of their own and spend most of their time waiting
# on real time, so three tests run at a time; the registry users of this bench take turns
# (RESOURCE_LOCK registry), and so do the scripts that record what they hear (RESOURCE_LOCK
# sound_timing), which run ahead of the two beside them (tests/e2e/lib/e2e.sh). Their chain,
# some 700 s, is then what bounds this run. NOTE: before those scripts ran ahead, three at a time
# made recordings stutter now and then, so two ran at a time and the run took some 100 s longer.
rm -f "$WINEPREFIX.restarts"
VANTREL_RETAKES=$PWD/build/windows-x64/e2e-retakes.txt
export VANTREL_RETAKES
rm -f "$VANTREL_RETAKES"
ctest --test-dir build/windows-x64 --output-on-failure --timeout 900 -j3 \
  --resource-spec-file "$PWD/tests/bench/resources.json" || status=1
echo "run-tests: Wine ended a test program at once, with no output, $(cat "$WINEPREFIX.restarts" 2>/dev/null | wc -l) time(s)"
echo "run-tests: recordings taken again (check_retake), $(cat "$VANTREL_RETAKES" 2>/dev/null | wc -l) time(s)"
cat "$VANTREL_RETAKES" 2>/dev/null || true
exit $status
