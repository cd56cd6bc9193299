#!/bin/sh
# Closing the real Vantrel.scr /s by input in the middle of a sound, many times over: the bird
# clock while it calls twelve o'clock (the door, eleven calls and the last call, about 11 s) and
# the Westminster clock while it chimes noon (the hour melody and twelve strikes, about 55 s).
# Each saver starts with a faked local time in the minute before noon; once its window is up the
# time moves to two seconds before noon, however long the start took, and the saver is closed at
# a different moment of the call or chime, by a key, a click or a mouse movement in turn. Every
# process must end with exit code 0 within a few seconds, and no Vantrel.scr may be left
# behind. The first two closes of each kind are recorded, to hear the call or chime playing
# when the saver closes.
# usage: tests/soak/close_mid_sound.sh <windows build dir> [--bird N] [--chime N] [--out DIR]
#   (100 of each by default; `make test` runs a handful)
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "${1:?usage: tests/soak/close_mid_sound.sh <windows build dir> [--bird N] [--chime N] [--out DIR]}" && pwd)
shift
BIRD=100
CHIME=100
OUT=""
while [ $# -gt 0 ]; do
  case $1 in
    --bird) BIRD=$2; shift 2 ;;
    --chime) CHIME=$2; shift 2 ;;
    --out) OUT=$2; shift 2 ;;
    *) echo "close_mid_sound: unknown option $1" >&2; exit 2 ;;
  esac
done
OUT=${OUT:-$BUILD/close-mid-sound}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
SCAN="$ROOT/build/native/soundscan"
SOUNDS="$ROOT/assets/sounds"
KEY='HKCU\Software\Talmori\Vantrel'
[ -x "$SCAN" ] || { echo "build/native/soundscan is missing (make native)" >&2; exit 1; }

# A bench of its own, so that it may run alone or inside the test bench of `make test`.
. "$ROOT/tests/bench/bench-env.sh"
trap bench_stop EXIT INT TERM
bench_start "$OUT" || { echo "close_mid_sound: the bench did not start" >&2; exit 1; }
. "$ROOT/tests/soak/fake_time.sh"
FAKE_TIME_FILE="$OUT/faketime"
FAILURES=0
fail() { echo "FAIL: $*" >&2; FAILURES=$((FAILURES + 1)); }

# One close: <clock> <seconds after two seconds before noon> <input> <recording or "">.
# Sets MS to the time from the input to the end of the process.
close_once() {
  clock=$1; delay=$2; input=$3; recording=$4
  "$WINE" reg add "$KEY" /v Clock /t REG_DWORD /d "$clock" /f >/dev/null
  xdotool mousemove 500 400
  if [ -n "$recording" ]; then
    parec -d nul.monitor --latency-msec=20 --file-format=wav "$recording" &
    rec=$!
    sleep 0.3
  fi
  fake_now "2026-03-03 11:59:05"
  faked "$WINE" "$BUILD/Vantrel.scr" /s >/dev/null 2>&1 &
  saver=$!
  "$WINE" "$BUILD/window_probe.exe" saver 15000 >/dev/null || fail "clock $clock: no saver window"
  sleep 0.5 # the first frame, and with it the first snapshot, in minute 59
  fake_now "2026-03-03 11:59:58"
  sleep "$delay"
  start=$(date +%s%N)
  case $input in
    key) xdotool key a ;;
    click) xdotool click 1 ;;
    move) xdotool mousemove_relative 40 30 ;;
  esac
  n=0
  while kill -0 "$saver" 2>/dev/null && [ $n -lt 100 ]; do sleep 0.05; n=$((n + 1)); done
  MS=$((($(date +%s%N) - start) / 1000000))
  if kill -0 "$saver" 2>/dev/null; then
    fail "clock $clock, $input after $delay s: still running $MS ms after the input"
    kill "$saver" 2>/dev/null || true
    wait "$saver" 2>/dev/null || true
  else
    code=0
    wait "$saver" || code=$?
    [ "$code" = 0 ] || fail "clock $clock, $input after $delay s: exit code $code"
  fi
  left=$("$WINE" "$BUILD/process_probe.exe" count Vantrel.scr | tr -d '\r')
  [ "$left" = 0 ] || fail "clock $clock, $input after $delay s: $left Vantrel.scr process(es) left behind"
  if [ -n "$recording" ]; then
    sleep 0.5
    kill -INT "$rec" 2>/dev/null || true
    wait "$rec" 2>/dev/null || true
  fi
  echo "clock $clock, $input after $delay s: closed in $MS ms"
}

# The sounds heard in a recording, in order, as labels.
heard() {
  "$SCAN" "$1" door="$SOUNDS/202.wav" call="$SOUNDS/203.wav" last="$SOUNDS/204.wav" melody="$SOUNDS/139.wav" \
    strike="$SOUNDS/140.wav" | awk '{ printf "%s ", $2 }'
}

# Runs <count> closes of one clock, spread over <first>..<last> seconds after two to noon;
# the first two are recorded and closed <heard at> seconds after it, when one of <sounds> (a
# list) has been heard whole.
close_many() { # <clock> <count> <first> <last> <heard at> <sounds>
  clock=$1; count=$2; first=$3; last=$4; heard_at=$5; sounds=$6
  i=0
  while [ $i -lt "$count" ]; do
    # Spread evenly, in a shuffled order; the inputs take turns.
    delay=$(awk -v i="$i" -v n="$count" -v a="$first" -v b="$last" \
      'BEGIN { k = (i * 37) % n; printf "%.1f", a + (n > 1 ? (b - a) * k / (n - 1) : 0) }')
    input=$(echo "key click move" | cut -d' ' -f$((i % 3 + 1)))
    recording=""
    if [ $i -lt 2 ]; then
      recording="$OUT/clock$clock-$i.wav"
      delay=$heard_at
    fi
    close_once "$clock" "$delay" "$input" "$recording"
    echo "$clock $input $delay $MS" >>"$OUT/closes.txt"
    if [ -n "$recording" ]; then
      got=$(heard "$recording")
      echo "  heard: $got"
      found=""
      for sound in $sounds; do
        case " $got" in *" $sound "*) found=$sound ;; esac
      done
      [ -n "$found" ] || fail "clock $clock, $input after $delay s: none of $sounds before the close"
    fi
    i=$((i + 1))
  done
}

: >"$OUT/closes.txt"
"$WINE" reg delete "$KEY" /f >/dev/null 2>&1 || true
# From two seconds before noon, the call sounds from about 3 s to 15 s, the chime from about 3 s
# to 58 s (its melody to about 19 s).
close_many 0 "$BIRD" 4 13 6 "door call"
close_many 1 "$CHIME" 4 50 22 "melody strike"
"$WINE" reg delete "$KEY" /f >/dev/null 2>&1 || true

awk '{ n++; ms[n] = $4; if ($4 > max) max = $4; sum += $4 }
  END { if (n) printf "%d closes: %.0f ms on average, %d ms at most from the input to the end of the process\n",
        n, sum / n, max }' "$OUT/closes.txt"
if [ "$FAILURES" -ne 0 ]; then
  echo "$FAILURES check(s) failed" >&2
  exit 1
fi
echo "all checks passed"
