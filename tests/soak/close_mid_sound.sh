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
: "${1:?usage: tests/soak/close_mid_sound.sh <windows build dir> [--bird N] [--chime N] [--out DIR]}"
. "$(dirname "$0")/../e2e/lib/e2e.sh"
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
[ -x "$SCAN" ] || { echo "build/native/soundscan is missing (make native)" >&2; exit 1; }

# A bench of its own, so that it may run alone or inside the test bench of `make test`.
e2e_bench "$OUT"
FAKE_TIME_FILE="$OUT/faketime"

# One close: <clock> <seconds after two seconds before noon> <input> <recording or "">.
# Sets MS to the time from the input to the end of the process.
close_once() {
  clock=$1; delay=$2; input=$3; recording=$4
  "$WINE" reg add "$KEY" /v Clock /t REG_DWORD /d "$clock" /f >/dev/null
  xdotool mousemove 500 400
  [ -z "$recording" ] || record_start "$recording"
  fake_now "2026-03-03 11:59:05"
  faked "$WINE" "$SCR" /s >/dev/null 2>&1 &
  saver_up "(clock $clock)"
  sleep 0.5 # the first frame, and with it the first snapshot, in minute 59
  fake_now "2026-03-03 11:59:58"
  sleep "$delay"
  case $input in
    key) saver_close key a ;;
    click) saver_close click 1 ;;
    move) saver_close mousemove_relative 40 30 ;;
  esac
  MS=$CLOSE_MS
  if [ "$EXITED" = running ] || [ "$MS" -gt 5000 ]; then
    fail "clock $clock, $input after $delay s: still running $MS ms after the input"
  elif [ "$EXITED" != 0 ]; then
    fail "clock $clock, $input after $delay s: exit code $EXITED"
  fi
  left=$("$WINE" "$BUILD/process_probe.exe" count Vantrel.scr | tr -d '\r')
  [ "$left" = 0 ] || fail "clock $clock, $input after $delay s: $left Vantrel.scr process(es) left behind"
  [ -z "$recording" ] || record_stop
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
finish
