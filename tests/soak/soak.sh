#!/bin/sh
# The soak: the real Vantrel.scr /s runs each clock for a while at 1920 by 1080 under Wine,
# with sound (the bench's PulseAudio null sink), while it is sampled from outside every few
# seconds: resident memory, threads and CPU time from Linux's /proc, and handles, GDI objects,
# Windows threads and private memory through tests/win/probes/process_probe. After a warm-up
# none of them may grow beyond noise. A bare program that only swaps its untouched buffer on
# the same 10 ms timer (tests/win/probes/bare_swap) runs as long, as the floor of the bench's
# CPU figures. With --minutes 10 (`make soak`) each clock starts at 11:59 local time, so that
# the noon call or chime plays in the warm-up; the short run (`make test`) stays away from the
# chime minutes and checks the steady state.
# usage: tests/soak/soak.sh <windows build dir> [--minutes N] [--clocks "0 1 2"] [--out DIR]
set -eu
: "${1:?usage: tests/soak/soak.sh <windows build dir> [--minutes N] [--clocks LIST] [--out DIR]}"
. "$(dirname "$0")/../e2e/lib/e2e.sh"
shift
MINUTES=10
CLOCKS="0 1 2"
OUT=""
while [ $# -gt 0 ]; do
  case $1 in
    --minutes) MINUTES=$2; shift 2 ;;
    --clocks) CLOCKS=$2; shift 2 ;;
    --out) OUT=$2; shift 2 ;;
    *) echo "soak: unknown option $1" >&2; exit 2 ;;
  esac
done
OUT=${OUT:-$BUILD/soak}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
SECONDS_PER_RUN=$(awk -v m="$MINUTES" 'BEGIN { printf "%d", m * 60 }')
# A minute of warm-up on long runs; a third of a short one.
WARMUP=$((SECONDS_PER_RUN >= 180 ? 60 : SECONDS_PER_RUN / 3))
# The bare program's share of a CPU settles at once: a short run gives it a quarter of a minute.
BARE_SECONDS=$((SECONDS_PER_RUN >= 180 ? SECONDS_PER_RUN : 15))
# Long runs record their first 100 s, to hear the noon call or chime and the ticks around it.
RECORD_SECONDS=$((SECONDS_PER_RUN >= 180 ? 100 : 0))
INTERVAL=$((SECONDS_PER_RUN >= 180 ? 5 : 2))
HZ=$(getconf CLK_TCK)

# The soak has a bench of its own (a 1920x1080 screen and a Wine prefix inside its output), so
# that it may run inside the test bench of `make test` as well as alone.
export VANTREL_SCREEN=1920x1080x24
e2e_bench "$OUT"
XVFB_PID=$(head -n 1 "$BENCH_DIR/pids")
# The wine server works in a directory named after the prefix's device and inode.
SERVER_DIR="server-$(stat -c '%D' "$WINEPREFIX" | sed 's/^0*//')-$(printf '%x' "$(stat -c '%i' "$WINEPREFIX")")"
server_pid() { # the prefix's wine server, or 0
  for p in $(ls /proc | grep -E '^[0-9]+$'); do
    case $(readlink "/proc/$p/cwd" 2>/dev/null) in */"$SERVER_DIR") echo "$p"; return 0 ;; esac
  done
  echo 0
}

cpu_ticks() { # <pid>: user and system time in clock ticks, 0 when there is no such process
  awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat" 2>/dev/null || echo 0
}

# Minutes east of UTC that make the local time read <HH:MM> now.
tz_for() {
  now=$(date -u +%H:%M)
  awk -v now="$now" -v want="$1" 'BEGIN {
    split(now, n, ":"); split(want, w, ":")
    d = (w[1] * 60 + w[2]) - (n[1] * 60 + n[2])
    while (d > 720) d -= 1440
    while (d <= -720) d += 1440
    sign = d >= 0 ? "-" : "+"; d = d < 0 ? -d : d
    printf "XYZ%s%d:%02d\n", sign, int(d / 60), d % 60
  }'
}

# Runs one program for <seconds>, sampling it, and records the sound of its first <record>
# seconds (none when 0); <name> names the files in $OUT.
# soak_run <name> <seconds> <record> <window class> <command...>
soak_run() {
  name=$1; run_seconds=$2; record=$3; class=$4; shift 4
  rm -f "$OUT/$name".*
  rec=""
  if [ "$record" -gt 0 ]; then
    parec -d nul.monitor --latency-msec=20 --file-format=wav "$OUT/$name.wav" &
    rec=$!
    e2e_track $rec
  fi
  "$@" >/dev/null 2>&1 &
  pid=$!
  e2e_track $pid
  "$WINE" "$BUILD/process_probe.exe" watch "$class" $((INTERVAL * 1000)) "$run_seconds" >"$OUT/$name.probe" &
  probe=$!
  e2e_track $probe
  start=$(date +%s.%N)
  server=$(server_pid)
  end=$(awk -v s="$start" -v d="$run_seconds" 'BEGIN { printf "%.3f", s + d }')
  echo "# t rss_kb threads cpu_ticks xvfb_ticks server_ticks" >"$OUT/$name.proc"
  while :; do
    now=$(date +%s.%N)
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "soak: $name ended before its time" >&2
      break
    fi
    # The server may have ended with the run before and start again with this one.
    { [ "$server" != 0 ] && kill -0 "$server" 2>/dev/null; } || server=$(server_pid)
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
    threads=$(awk '/^Threads:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
    echo "$(awk -v n="$now" -v s="$start" 'BEGIN { printf "%.1f", n - s }') $rss $threads $(cpu_ticks "$pid")" \
      "$(cpu_ticks "$XVFB_PID") $(cpu_ticks "$server")" >>"$OUT/$name.proc"
    if [ -n "$rec" ] && awk -v n="$now" -v s="$start" -v r="$record" 'BEGIN { exit !(n - s >= r) }'; then
      kill -INT "$rec" 2>/dev/null || true
      wait "$rec" 2>/dev/null || true
      rec=""
    fi
    awk -v n="$now" -v e="$end" 'BEGIN { exit !(n >= e) }' && break
    sleep "$INTERVAL"
  done
  wait "$probe" || true
  # Closing by input, as a user would.
  xdotool key a
  n=0
  while kill -0 "$pid" 2>/dev/null && [ $n -lt 150 ]; do sleep 0.1; n=$((n + 1)); done
  if kill -0 "$pid" 2>/dev/null; then
    echo "running" >"$OUT/$name.exit"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  else
    code=0
    wait "$pid" || code=$?
    echo "$code" >"$OUT/$name.exit"
  fi
}

echo "soak: $(nproc) CPUs, $SECONDS_PER_RUN s per run, samples every $INTERVAL s, warm-up $WARMUP s," \
  "$("$WINE" --version), load average $(cut -d' ' -f1-3 /proc/loadavg)"
xdotool mousemove 960 540
for clock in $CLOCKS; do
  "$WINE" reg delete "$KEY" /f >/dev/null 2>&1 || true
  "$WINE" reg add "$KEY" /v Clock /t REG_DWORD /d "$clock" /f >/dev/null
  if [ "$SECONDS_PER_RUN" -ge 180 ]; then
    # Noon comes ten to twenty seconds after the start.
    while [ "$(date +%S | sed 's/^0//')" -lt 40 ] || [ "$(date +%S | sed 's/^0//')" -gt 50 ]; do sleep 0.5; done
    tz=$(tz_for 11:59)
  else
    tz=$(tz_for 10:08)
  fi
  echo "soak: clock $clock, TZ=$tz, from $(date +%T)"
  soak_run "clock$clock" "$SECONDS_PER_RUN" "$RECORD_SECONDS" VantrelSaverWindow env TZ="$tz" "$WINE" "$BUILD/Vantrel.scr" /s
done
echo "soak: bare program, from $(date +%T)"
soak_run bare "$BARE_SECONDS" 0 VantrelBareSwap "$WINE" "$BUILD/bare_swap.exe" $((BARE_SECONDS + 60))
"$WINE" reg delete "$KEY" /f >/dev/null 2>&1 || true
left=$("$WINE" "$BUILD/process_probe.exe" count Vantrel.scr | tr -d '\r')
echo "soak: load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

status=0
awk -v out="$OUT" -v warmup="$WARMUP" -v seconds="$SECONDS_PER_RUN" -v bare_seconds="$BARE_SECONDS" -v hz="$HZ" \
  -v left="$left" \
  -v runs="$(for c in $CLOCKS; do printf 'clock%s ' "$c"; done)" -f "$ROOT/tests/soak/summarize.awk" \
  >"$OUT/summary.md" || status=1
if [ "$RECORD_SECONDS" -gt 0 ]; then
  echo >>"$OUT/summary.md"
  for clock in $CLOCKS; do
    # The clock's own sounds; the hour melody is left out, as 16 s of it take minutes to look for.
    case $clock in
      0) set -- tic="$SOUNDS/141.wav" tac="$SOUNDS/135.wav" door="$SOUNDS/202.wav" call="$SOUNDS/203.wav" \
           last="$SOUNDS/204.wav" ;;
      1) set -- tic="$SOUNDS/141.wav" tac="$SOUNDS/135.wav" strike="$SOUNDS/140.wav" ;;
      *) set -- loop="$SOUNDS/142.wav" ;;
    esac
    "$SCAN" "$OUT/clock$clock.wav" "$@" >"$OUT/clock$clock.sounds" ||
      { echo "soak: soundscan failed on clock $clock" >&2; status=1; }
    echo "Heard in the first $RECORD_SECONDS s of clock $clock:" \
      "$(awk '{ print $2 }' "$OUT/clock$clock.sounds" | sort | uniq -c | awk '{ printf "%s %d, ", $2, $1 }' |
        sed 's/, $//')" \
      >>"$OUT/summary.md"
  done
fi
cat "$OUT/summary.md"
exit $status
