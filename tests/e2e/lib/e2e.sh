# Shared by the end-to-end and soak scripts: run the real Vantrel.scr under Wine, on a bench of
# the script's own (e2e_bench) or on the one the script was started in (DISPLAY, WINEPREFIX,
# PULSE_SERVER...). Source it from a script two levels below the repository's root, with the
# Windows build dir as $1. Whatever the script starts through these helpers, and its bench, is
# stopped when the script exits, however it exits.
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "$1" && pwd)
SCR="$BUILD/Vantrel.scr"
PROBE="$BUILD/window_probe.exe"
SCAN="$ROOT/build/native/soundscan"
SOUNDS="$ROOT/assets/sounds"
KEY='HKCU\Software\Talmori\Vantrel'
. "$ROOT/tests/bench/bench-env.sh"
. "$ROOT/tests/soak/fake_time.sh"
# NOTE: the bench of make test is the caller's; bench_stop on exit must stop only this script's.
BENCH_DIR=
E2E_PIDS=

e2e_cleanup() {
  # shellcheck disable=SC2086
  [ -z "$E2E_PIDS" ] || kill $E2E_PIDS 2>/dev/null || true
  bench_stop
}
trap e2e_cleanup EXIT
trap 'exit 130' INT TERM

. "$ROOT/tests/e2e/lib/checks.sh"

# Checks what a recorded take holds and, before a failure counts, records it once more
# (<retake>, a command line that records and scans as the first take did): now and then Wine's
# sound output on the bench stalls for a moment (a busy core, another bench recording), and a
# stall cuts a sound in two, so that it matches none of the known sounds well. A saver that
# plays the wrong sounds, or none, fails the second take too. Each retake is noted in the file
# VANTREL_RETAKES names, when set, which make test counts.
check_retake() { # <description> <retake> <check command...>
  retake_desc=$1; retake=$2; shift 2
  if "$@"; then pass "$retake_desc"; return 0; fi
  echo "e2e: $(basename "$0"): \"$retake_desc\" does not hold in this take; taking it again" |
    tee -a "${VANTREL_RETAKES:-/dev/null}" >&2
  eval "$retake"
  check "$retake_desc" "$@"
}

# A script's recorded runs are run <name> <time> <seconds>, each defined by the script; each
# remembers its time and length (remember_run), so that a retake does the same run again (rerun).
remember_run() { printf '%s\n%s\n' "$2" "$3" >"$OUT/$1.run"; } # <name> <time> <seconds>
rerun() { run "$1" "$(sed -n 1p "$OUT/$1.run")" "$(sed -n 2p "$OUT/$1.run")"; } # <name>

reg_reset() { "$WINE" reg delete "$KEY" /f >/dev/null 2>&1 || true; }
reg_dword() { "$WINE" reg add "$KEY" /v "$1" /t REG_DWORD /d "$2" /f >/dev/null 2>&1; }
reg_sz() { "$WINE" reg add "$KEY" /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1; }

# A bench of the script's own in <dir> (display, sound server, Wine prefix copied from the
# template that make test prepares), so that the script may run beside others; stopped on exit.
# With VANTREL_E2E_AHEAD=1 (ctest sets it for the scripts that time what they hear) the script
# and its bench run ahead of the test beside them (nice -10, where allowed): Wine's sound output
# keeps little queued, so a saver that waits for a core makes gaps in what is heard. The sound
# and picture analyses after a recording run at the ordinary priority.
E2E_AHEAD_BY=0
e2e_bench() { # <dir>
  mkdir -p "$1"
  if [ "${VANTREL_E2E_AHEAD:-0}" = 1 ] && renice -n -10 -p $$ >/dev/null 2>&1; then E2E_AHEAD_BY=10; fi
  bench_start "$1" >/dev/null || { echo "FAIL: the test bench did not start" >&2; exit 1; }
}
e2e_ordinary() { nice -n "$E2E_AHEAD_BY" "$@"; } # <command...>, not a shell function
sox() { e2e_ordinary sox "$@"; }
convert() { e2e_ordinary convert "$@"; }

# Remembers a background process, to be ended when the script exits.
e2e_track() { E2E_PIDS="$E2E_PIDS $1"; }

# Waits up to <seconds> for a child process to end; sets EXITED to its exit code, or to
# "running". (Not in a command substitution: a subshell cannot wait for the script's children.)
wait_exit() { # <pid> <seconds>
  n=0
  while kill -0 "$1" 2>/dev/null; do
    n=$((n + 1))
    if [ "$n" -gt $(($2 * 10)) ]; then EXITED=running; return 0; fi
    sleep 0.1
  done
  EXITED=0
  wait "$1" || EXITED=$?
}

stop() { # <pid>: ends a saver that is still running
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# Waits up to <seconds> for <file> to hold more than <bytes>.
wait_size() { # <file> <bytes> <seconds>
  n=0
  while [ "$(stat -c %s "$1" 2>/dev/null || echo 0)" -le "$2" ]; do
    n=$((n + 1))
    [ "$n" -le $(($3 * 20)) ] || return 1
    sleep 0.05
  done
}

# Records the bench's sink into <file> (16-bit stereo at 44.1 kHz, 176400 bytes a second) from
# when its first <seconds> (0.1 unless given) are written: a recorder that is slow to start
# would lose the head of what plays next.
record_start() { # <file> [seconds]
  rm -f "$1" # a take's earlier file would seem to grow at once
  parec -d nul.monitor --latency-msec=20 --file-format=wav "$1" &
  REC=$!
  REC_FILE=$1
  e2e_track "$REC"
  wait_size "$1" "$(awk -v s="${2:-0.1}" 'BEGIN { printf "%d", 44 + s * 176400 }')" 10 ||
    { echo "FAIL: the recorder wrote nothing within 10 s" >&2; exit 1; }
}
# Stops the recording once half a second more is written (the end of a sound would be lost).
record_stop() {
  size=$(stat -c %s "$REC_FILE" 2>/dev/null || echo 0)
  wait_size "$REC_FILE" $((size + 88200)) 5 || true
  kill -INT "$REC" 2>/dev/null || true
  wait "$REC" 2>/dev/null || true
}
# A silent stream on the sink: an idle null sink renders far ahead, and a stream that starts
# on it loses its first part in the monitor's recording.
keep_sink_running() {
  pacat -p -d nul --latency-msec=20 --raw --format=s16le --rate=44100 --channels=2 </dev/zero &
  e2e_track $!
}

# Starts Vantrel.scr /s, at a faked local time when one is given ("YYYY-mm-dd HH:MM:SS", which
# runs on from the saver's start), and waits for its window. Sets SAVER, WINDOW (the window
# probe's line: rectangle, screen, styles, count) and UP_MS (from the start to the window).
# With no window within 15 s the script ends with a FAIL line.
saver_start() { # [time]
  up_start=$(date +%s%N)
  saver_launch "${1:-}"
  # NOTE: now and then Wine ends a program before any of its code runs (see wine-run.sh). A
  # saver that ended without ever showing a window is started once more, noted next to the
  # prefix; one that is still running without a window, or ends so twice, fails.
  if ! saver_window; then
    if kill -0 "$SAVER" 2>/dev/null; then
      echo "FAIL: no saver window within 15 s of its start${1:+ at $1}" >&2
      exit 1
    fi
    echo "e2e: the saver ended without a window${1:+ (at $1)}; starting it again" |
      tee -a "${WINEPREFIX:?}.restarts" >&2
    up_start=$(date +%s%N)
    saver_launch "${1:-}"
    saver_window || { echo "FAIL: no saver window within 15 s of its start${1:+ at $1}" >&2; exit 1; }
  fi
  UP_MS=$((($(date +%s%N) - up_start) / 1000000))
}
saver_launch() { # <time or empty>
  if [ -n "$1" ]; then
    LD_PRELOAD=$FAKETIME_LIB FAKETIME="@$1" NO_FAKE_STAT=1 DONT_FAKE_MONOTONIC=1 "$WINE" "$SCR" /s >/dev/null 2>&1 &
  else
    "$WINE" "$SCR" /s >/dev/null 2>&1 &
  fi
  SAVER=$!
  e2e_track "$SAVER"
}
# Waits up to 15 s for the window of the saver just launched; sets WINDOW and UP_AT.
saver_window() {
  WINDOW=$("$WINE" "$PROBE" saver 15000) || return 1
  UP_AT=$(date +%s%N)
  WINDOW=$(echo "$WINDOW" | tr -d '\r')
}
# Sleeps until <seconds> after the saver's window came up.
saver_for() { # <seconds>
  sleep "$(awk -v s="$1" -v up="$UP_AT" -v now="$(date +%s%N)" \
    'BEGIN { s -= (now - up) / 1e9; printf "%.2f", (s > 0 ? s : 0) }')"
}
# Takes the saver just started in the background ($!) as SAVER and waits for its window.
saver_up() { # [what the start was, for the message]
  SAVER=$!
  e2e_track "$SAVER"
  saver_window || { echo "FAIL: no saver window within 15 s of its start${1:+ $1}" >&2; exit 1; }
}
# Sleeps until <seconds> after the saver's start (its faked clock's start).
saver_until() { sleep "$(awk -v s="$1" -v up="$UP_MS" 'BEGIN { s -= up / 1000; printf "%.2f", (s > 0 ? s : 0) }')"; }
# Closes the saver by input (a key unless given: xdotool's arguments) and waits for its end.
# Sets EXITED (exit code, or "running" after 10 s, then it is killed) and CLOSE_MS.
saver_close() { # [xdotool arguments...]
  close_start=$(date +%s%N)
  [ $# -gt 0 ] || set -- key a
  xdotool "$@"
  wait_exit "$SAVER" 10
  CLOSE_MS=$((($(date +%s%N) - close_start) / 1000000))
  stop "$SAVER"
}

. "$ROOT/tests/e2e/lib/pictures.sh"
