#!/bin/sh
# The bird clock, end to end with the real Vantrel.scr: its picture, its ticks twice a second
# in the recorded sound, the bird's call at the full hour (the time faked just before it), and
# closing the saver in the middle of a call.
. "$(dirname "$0")/lib/e2e.sh"
OUT="$BUILD/e2e-bird-clock"
rm -rf "$OUT"
mkdir -p "$OUT"
[ -x "$SCAN" ] || { echo "build/native/soundscan is missing (make native)" >&2; exit 1; }
e2e_bench "$OUT"

scan() { # <recording>: known sounds found in it
  "$SCAN" "$1" tic="$SOUNDS/141.wav" tac="$SOUNDS/135.wav" door="$SOUNDS/202.wav" call="$SOUNDS/203.wav" \
    last="$SOUNDS/204.wav"
}

reg_reset
xdotool mousemove 500 400

# Ticks twice a second, alternating, and a screenshot of the running clock at 10:08:30, which
# is the generator's composed picture of the clock at that time, but for the pendulum and the
# bird, out in that picture.
ticking() {
  record_start "$OUT/ticks.wav"
  saver_start "2026-03-03 10:08:20"
  wait_picture "$OUT/bird-clock.png" 0 || true
  saver_until 10
  import -window root "$OUT/bird-clock.png"
  saver_for 7
  saver_close
  record_stop
  scan "$OUT/ticks.wav" >"$OUT/ticks.txt"
  cat "$OUT/ticks.txt"
}
ticking
# Alternating, half a second apart (onsets within 0.12 s of that).
check_retake "the ticks alternate half a second apart" ticking awk '
  $2 == "tic" || $2 == "tac" {
    if (n++ && (($2 == prev) || ($1 - t < 0.38) || ($1 - t > 0.62))) bad++
    prev = $2; t = $1
  }
  END { exit bad > 1 }' "$OUT/ticks.txt"
ntic=$(grep -c ' tic ' "$OUT/ticks.txt" || true)
ntac=$(grep -c ' tac ' "$OUT/ticks.txt" || true)
check "tics and tacs are heard ($ntic tics, $ntac tacs)" [ "$ntic" -ge 5 -a "$ntac" -ge 5 ]
check "the screenshot at 10:08:30 is the composed picture" clock_matches "$OUT/bird-clock.png" 0

# At 14:00 the bird comes out: the door, one call, the last call and the door, and no tick
# in between.
hour_call() {
  record_start "$OUT/call.wav"
  saver_start "2026-03-03 13:59:57"
  sleep 4
  import -window root "$OUT/bird-clock-calling.png"
  sleep 5
  saver_close
  record_stop
  scan "$OUT/call.wav" >"$OUT/call.txt"
  cat "$OUT/call.txt"
}
hour_call
check_retake "the call is door, call, last call, in order, with no tick during it" hour_call awk '
  $2 == "door" { door = $1; order = order "d" }
  $2 == "call" && (!last || $1 < last) { order = order "c" }
  $2 == "last" { last = $1; order = order "l" }
  ($2 == "tic" || $2 == "tac") { ticks[++n] = $1 }
  END {
    if (order != "dcl") { print "order " order; exit 1 }
    for (i = 1; i <= n; i++) if (ticks[i] > door && ticks[i] < last + 1.0) { print "tick at " ticks[i]; exit 1 }
    ok = 0; for (i = 1; i <= n; i++) if (ticks[i] > last + 1.0) ok = 1
    if (!ok) { print "no tick after the call"; exit 1 }
  }' "$OUT/call.txt"

# Closing in the middle of a call ends the saver at once and cleanly: no later than an ordinary
# close (Wine takes a moment to end any process). Closing so many times over, at other moments
# of the call, is make soak's (tests/soak/close_mid_sound.sh).
saver_start
sleep 2
saver_close
plain=$CLOSE_MS
echo "an ordinary close takes $plain ms"
saver_start "2026-03-03 12:59:58"
sleep 3.5 # the bird is calling twelve o'clock
saver_close
check "closing during a call: exit $EXITED after $CLOSE_MS ms" [ "$EXITED" = 0 -a "$CLOSE_MS" -lt $((plain + 500)) ]

reg_reset
finish
