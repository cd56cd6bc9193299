#!/bin/sh
# The Westminster clock, end to end with the real Vantrel.scr and a faked local time started a
# few seconds before a chime minute: the quarter-past, half-hour and three-quarter melodies; the full-hour melody with twelve strikes at noon and none at midnight; no tick while
# a chime sounds and ticks again after it; silence at the minutes of a bell switched off, with
# tics and tacs twice a second throughout; closing in the middle of the noon chime; and its
# picture at 10:08:30.
. "$(dirname "$0")/lib/e2e.sh"
OUT="$BUILD/e2e-westminster-clock"
rm -rf "$OUT"
mkdir -p "$OUT"
[ -x "$SCAN" ] || { echo "build/native/soundscan is missing (make native)" >&2; exit 1; }
e2e_bench "$OUT"

. "$(dirname "$0")/lib/chimes.sh"
# Starts the saver at a faked local time ("YYYY-mm-dd HH:MM:SS", some seconds before a chime
# minute) and waits for its window. The model takes the minute that it starts from when its
# window is made, so the window must be up before the chime minute begins, 1.5 s before it so
# that ticks come first.
west_start() { # <time> <name>
  saver_start "$1"
  lead_ms=$(((60 - ${1##*:}) * 1000))
  check "$2: the window was up $UP_MS ms after the start, before the chime minute at $lead_ms ms" \
    [ "$UP_MS" -lt $((lead_ms - 1500)) ]
}
# One run: the saver started at <time>, recorded until <seconds> after its start, then closed.
run() { # <name> <time> <seconds>
  remember_run "$@"
  record_start "$OUT/$1.wav"
  west_start "$2" "$1"
  saver_until "$3"
  saver_close
  record_stop
}

# Tics and tacs all through a run, the minute turning among them: at least eight, alternating,
# two a second on average and never a pause. A tick played late, or one too faint to be found,
# makes two odd intervals; more than that fails.
ticks_only() { # <name>
  awk '{ if (n++) { d = $1 - t; if (d > 1.1) pause = 1; if ($2 == prev || d < 0.3 || d > 0.7) odd++ }
         else first = $1
         prev = $2; t = $1 }
       END { mean = (t - first) / (n - 1); printf "%d ticks, %.3f s apart on average, %d odd\n", n, mean, odd
             exit n < 8 || pause || odd > 2 || mean < 0.45 || mean > 0.55 }' "$OUT/$1.ticks"
}

# The full-hour melody began in a run, and no tick came after it: the saver closed while chiming.
chiming_at_close() { # <name>
  "$SCAN" "$OUT/$1.wav" tic="$SOUNDS/141.wav" tac="$SOUNDS/135.wav" hour="$OUT/139-opening.wav" >"$OUT/$1.txt" ||
    return 1
  cat "$OUT/$1.txt"
  awk '$2 == "hour" && $3 >= 0.5 { at = $1 } $2 != "hour" && at { late = 1 } END { exit !at || late }' "$OUT/$1.txt"
}

reg_reset
reg_dword Clock 1
xdotool mousemove 500 400

# How long a run lasts that starts seven seconds before a chime of <seconds>: until some 2.5 s
# after the chime's end, a tenth longer than its sounds, for a loaded machine.
chime_run_length() { awk -v s="$1" 'BEGIN { print 7 + 1.1 * s + 2.5 }'; }

# Noon: the full-hour melody, then twelve strikes. Its close, after the chime, is the ordinary
# close that the closes during a chime are measured against.
run noon "2026-03-03 11:59:53" "$(chime_run_length 54.74)"
PLAIN_MS=$CLOSE_MS
echo "an ordinary close takes $PLAIN_MS ms"
# Midnight: the melody and no strike.
run midnight "2026-03-03 23:59:53" "$(chime_run_length 15.86)"
# The quarters and the half-hour.
run quarter "2026-03-03 10:14:53" "$(chime_run_length 3.94)"
run half "2026-03-03 10:29:53" "$(chime_run_length 7.42)"
run three-quarters "2026-03-03 10:44:53" "$(chime_run_length 10.91)"

# A bell switched off: silence at its minute, the ticks going on. The quarter-hours bell, which
# only this clock reads, with the other two on.
reg_sz "Bell quart-hours" 0
run no-quarters "2026-03-03 10:14:55" 8
reg_sz "Bell quart-hours" 1

# Closing in the middle of the noon chime ends the saver at once and cleanly: no later than an
# ordinary close (Wine takes a moment to end any process). Closing so many times over, at other
# moments of the chime, is make soak's (tests/soak/close_mid_sound.sh).
run closing "2026-03-03 11:59:55" 6.8
check "closing during the noon chime: exit $EXITED after $CLOSE_MS ms" \
  [ "$EXITED" = 0 -a "$CLOSE_MS" -lt $((PLAIN_MS + 500)) ]

# The ticks of every run, scanned side by side.
SCANS=
for name in noon midnight quarter half three-quarters no-quarters; do
  ticks "$name" &
  SCANS="$SCANS $!"
done
for pid in $SCANS; do
  wait "$pid" || fail "finding the ticks in a recording"
done
check_retake "noon: the full-hour melody and twelve strikes, no tick during them, ticks after" \
  "rerun noon; ticks noon" chime_heard noon hour 15.86 12
check_retake "midnight: the full-hour melody and no strike, ticks after" \
  "rerun midnight; ticks midnight" chime_heard midnight hour 15.86 0
check_retake "10:15: the quarter-past melody, ticks after" \
  "rerun quarter; ticks quarter" chime_heard quarter quarter 3.94 0
check_retake "10:30: the half-hour melody, ticks after" \
  "rerun half; ticks half" chime_heard half half 7.42 0
check_retake "10:45: the three-quarter melody, ticks after" \
  "rerun three-quarters; ticks three-quarters" \
  chime_heard three-quarters three 10.91 0
check_retake "10:15 with the quarter-hours bell off: no chime, tics and tacs twice a second" \
  "reg_sz 'Bell quart-hours' 0; rerun no-quarters; reg_sz 'Bell quart-hours' 1; ticks no-quarters" \
  ticks_only no-quarters
check "closing: the saver was chiming when it closed" chiming_at_close closing

# At 10:08:30 the screenshot is the generator's composed picture of the clock at that time, but
# for the pendulum.
saver_start "2026-03-03 10:08:20"
wait_picture "$OUT/westminster.png" 1 || true
saver_until 10
import -window root "$OUT/westminster.png"
saver_close
check "the screenshot at 10:08:30 is the composed picture" clock_matches "$OUT/westminster.png" 1

reg_reset
finish
