# The running saver's share of a core, sampled from /proc from outside, for the benchmarks in
# tests/bench/ at 1920 by 1080. Source it from the repository's root.
. tests/bench/bench-env.sh
# shellcheck disable=SC2034 # for the scripts that source this
KEY='HKCU\Software\Talmori\Vantrel'

# Starts the bench at 1920 by 1080 for <build>, stopped when the script exits.
share_bench() { # <windows build dir> <script name, for the message>
  export VANTREL_SCREEN=1920x1080x24
  trap bench_stop EXIT INT TERM
  bench_start "$1" || { echo "$2: the bench did not start" >&2; exit 1; }
}

# The share of a core that <scr> /s takes over 20 s, after 5 s of start-up, showing the clock of
# the stored settings; with <time> ("YYYY-mm-dd HH:MM:SS"), at that faked local time.
saver_share() { # <windows build dir> <scr> [time]
  xdotool mousemove 1 1
  if [ -n "${3:-}" ]; then
    LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1 FAKETIME="@$3" NO_FAKE_STAT=1 \
      DONT_FAKE_MONOTONIC=1 "$WINE" "$2" /s >/dev/null 2>&1 &
  else
    "$WINE" "$2" /s >/dev/null 2>&1 &
  fi
  share_saver=$!
  "$WINE" "$1/window_probe.exe" saver 15000 >/dev/null
  sleep 5
  bench_share "$share_saver" 20
  kill "$share_saver" 2>/dev/null || true
  wait "$share_saver" 2>/dev/null || true
}
