#!/bin/sh
# What night mode costs the running saver at 1920 by 1080: for each clock, round after round
# with the order turned each round, the real Vantrel.scr /s at a faked 23:10 (inside the quiet
# time from 22:00 to 07:00, quiet hours off) with "Night dim" on (30 %, the picture dimmed from
# its first frame) and off, each sampled from /proc for its share of a core over 20 s after 5 s
# of start-up. Tick sounds are off throughout.
# usage: tests/bench/run-night-cost.sh <windows build dir> [rounds]
set -eu
cd "$(dirname "$0")/../.."
build=${1:?usage: tests/bench/run-night-cost.sh <windows build dir> [rounds]}
rounds=${2:-2}
[ -f "$build/window_probe.exe" ] || cmake --build "$build" --target Vantrel window_probe >/dev/null
. tests/bench/saver-share.sh
share_bench "$build" run-night-cost
scr=$(cd "$build" && pwd)/Vantrel.scr
set_value() { "$WINE" reg add "$KEY" /v "$1" /t "$2" /d "$3" /f >/dev/null 2>&1; } # <name> <type> <data>
# Share of a core with dimming <0|1>.
share() { set_value "Night dim" REG_SZ "$1"; saver_share "$build" "$scr" "2026-03-03 23:10:00"; }

echo "run-night-cost: $(nproc) CPUs, load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "| Clock | Round | share of a core, not dimmed | dimmed | dimmed / not |"
echo "|---|---|---|---|---|"
for clock in 0 1 2; do
  set_value Clock REG_DWORD "$clock"
  set_value TicTac REG_SZ 0
  for round in $(seq "$rounds"); do
    if [ $((round % 2)) = 1 ]; then
      day=$(share 0); night=$(share 1)
    else
      night=$(share 1); day=$(share 0)
    fi
    echo "| $clock | $round | $day | $night | $(awk -v d="$day" -v n="$night" 'BEGIN { printf "%.2f", n / d }') |"
  done
done
echo "run-night-cost: load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
