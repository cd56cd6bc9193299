#!/bin/sh
# What the running saver costs at 1920 by 1080, this build against another (today's build, say),
# round after round with the order turned each round: for each clock, the real Vantrel.scr /s of
# each build sampled from /proc for its share of a core over 20 s (after 5 s of start-up); and
# bench/frame_rate_bench (this build's saver window on the real timer) for the frames swapped
# per second with unchanged frames left out and with every frame drawn, as the other build does.
# Tick sounds are off throughout. With VANTREL_SHARES_ONLY=1 only the shares of a core are
# taken: the frame rates are this build's alone and add nothing to a comparison of two builds.
# usage: tests/bench/run-frame-rate.sh <windows build dir> <other Vantrel.scr> [rounds]
set -eu
cd "$(dirname "$0")/../.."
build=${1:?usage: tests/bench/run-frame-rate.sh <windows build dir> <other Vantrel.scr> [rounds]}
other=$(cd "$(dirname "${2:?}")" && pwd)/$(basename "$2")
rounds=${3:-3}
[ -f "$build/frame_rate_bench.exe" ] || cmake --build "$build" --target Vantrel window_probe frame_rate_bench >/dev/null
. tests/bench/saver-share.sh
share_bench "$build" run-frame-rate
this=$(cd "$build" && pwd)/Vantrel.scr
share() { saver_share "$build" "$1"; } # <scr>

# Frames per second: <1 unchanged frames left out | 0 every frame drawn>.
rate() {
  if [ "${VANTREL_SHARES_ONLY:-0}" = 1 ]; then echo -; return 0; fi
  "$WINE" "$build/frame_rate_bench.exe" 20 "$1" | tr -d '\r' | cut -d' ' -f1
}

echo "run-frame-rate: $(nproc) CPUs, load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "| Clock | Round | frames/s, every frame drawn | frames/s, unchanged left out | share of a core, other build | this build |"
echo "|---|---|---|---|---|---|"
for clock in 0 1 2; do
  "$WINE" reg add "$KEY" /v Clock /t REG_DWORD /d "$clock" /f >/dev/null 2>&1
  "$WINE" reg add "$KEY" /v TicTac /t REG_SZ /d 0 /f >/dev/null 2>&1
  for round in $(seq "$rounds"); do
    if [ $((round % 2)) = 1 ]; then
      all=$(rate 0); left=$(rate 1); before=$(share "$other"); after=$(share "$this")
    else
      left=$(rate 1); all=$(rate 0); after=$(share "$this"); before=$(share "$other")
    fi
    echo "| $clock | $round | $all | $left | $before | $after |"
  done
done
echo "run-frame-rate: load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
