#!/bin/sh
# What the running Linux hack costs at 1920 by 1080, this build's against another vantrel (an
# older build, say), round after round with the order turned each round: for each clock, the
# hack drawing on the root window of a virtual display, sampled from /proc for its share of a
# core over 15 s after 3 s of start-up. Silent: ticks off and no sound server. The clocks may
# be named (0 the bird clock, 1 Westminster, 2 the alarm clock): all three when none is.
# usage: tests/bench/run-hack-cost.sh <linux build dir> <other vantrel> [rounds [clocks...]]
set -eu
cd "$(dirname "$0")/../.."
this=${1:?usage: tests/bench/run-hack-cost.sh <linux build dir> <other vantrel> [rounds [clocks...]]}/vantrel
other=${2:?}
rounds=${3:-2}
shift $(($# < 3 ? $# : 3))
clocks=${*:-0 1 2}
. tests/bench/bench-env.sh
bench_displays_start
trap bench_displays_stop EXIT INT TERM
bench_start_xvfb main 1920x1080x24
# A server address where none listens, and no client that would start one.
printf 'autospawn = no\n' >"$BENCH_DIR/pulse-client.conf"

share() { # <vantrel> <clock>
  DISPLAY=$BENCH_main PULSE_CLIENTCONFIG=$BENCH_DIR/pulse-client.conf \
    PULSE_SERVER=unix:$BENCH_DIR/no-server "$1" -root -clock "$2" -no-ticks >/dev/null 2>&1 &
  hack=$!
  sleep 3
  bench_share "$hack" 15
  kill "$hack" 2>/dev/null || true
  wait "$hack" 2>/dev/null || true
}

echo "run-hack-cost: $(nproc) CPUs, load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "| Clock | Round | this build | other |"
echo "|---|---|---|---|"
for round in $(seq "$rounds"); do
  for clock in $clocks; do
    if [ $((round % 2)) = 1 ]; then
      a=$(share "$this" "$clock"); b=$(share "$other" "$clock")
    else
      b=$(share "$other" "$clock"); a=$(share "$this" "$clock")
    fi
    echo "| $clock | $round | $a | $b |"
  done
done
echo "run-hack-cost: load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
