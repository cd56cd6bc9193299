#!/bin/sh
# The clocks' own tests in a 3840 by 2160 view (make test-4k): the hands, the pendulums, the
# bird, the head, the banner and the trail tests, drawn with the larger pictures that such a
# view takes, on a screen of that size.
set -eu
cd "$(dirname "$0")/../.."
. tests/bench/bench-env.sh
trap bench_stop EXIT INT TERM
export VANTREL_SCREEN=3840x2160x24 VANTREL_TEST_VIEW=3840x2160
bench_template build/windows-x64/wineprefix-template
bench_start build/windows-x64
ctest --test-dir build/windows-x64 --output-on-failure --timeout 1800 \
  -R '^win\.(Clocks/)?(BirdClock|WestminsterClock|AlarmClock|WallClock|ClockTrail)Test$'
