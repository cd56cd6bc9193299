#!/bin/sh
# The alarm clock, end to end with the real Vantrel.scr: its picture, its ticking loop heard
# four times a second in the recorded sound, nothing but that loop when the minute turns to
# :00, :15, :30 and :45 with every bell switch on (the time faked just before), and silence
# with the tick switch off.
. "$(dirname "$0")/lib/e2e.sh"
OUT="$BUILD/e2e-alarm-clock"
rm -rf "$OUT"
mkdir -p "$OUT"
. "$(dirname "$0")/lib/sound_runs.sh"
e2e_bench "$OUT"

# The loop (142.wav, half a second) holds two ticks, at its start and a quarter second in, the
# second a little different from the first. Each half of the loop is looked for on its own
# (tick1, tick2), so that every tick is found, not only every repetition of the loop. Every
# other sound of the saver is looked for too: none may be heard.
#
# Nothing but the loop's ticks, at least <count> of them, four a second: the loop's two halves
# alternate, and the typical (median) step between ticks is a quarter second. When the machine
# is busy, Wine's player and the recording stall now and then (offsets inside a recording are
# not reliable): a stall stretches a step, can leave a fragment of a tick just after a tick, and
# can make a tick match the other half better. So fragments (less than 0.2 s after a tick) are
# left out, a quarter of the steps may fail to alternate, and no step may reach 0.7 s, which
# would mean a lost tick or a loop that stopped.
loop_only() { # <scan output> <count>
  awk -v want="$2" '
    $2 != "tick1" && $2 != "tick2" { print "other sound: " $0; bad++; next }
    n && $1 - t < 0.2 { print "fragment left out: " $0; next }
    {
      if (n++) {
        step = $1 - t
        steps[n - 1] = step
        if ($2 == prev) { print "two " $2 " in a row at " $1; same++ }
        if (step >= 0.7) { print "step of " step " s at " $1; bad++ }
      }
      prev = $2; t = $1
    }
    END {
      if (n < want) { print n " ticks, fewer than " want; bad++ }
      for (i = 2; i < n; i++)
        for (j = i; j > 1 && steps[j - 1] > steps[j]; j--) { x = steps[j]; steps[j] = steps[j - 1]; steps[j - 1] = x }
      median = n > 1 ? steps[int(n / 2)] : 0
      printf "%d ticks, median step %.3f s, %d not alternating\n", n, median, same
      if (median < 0.24 || median > 0.26 || same > (n - 1) / 4) bad++
      exit bad > 0
    }' "$1"
}

reg_reset
reg_dword Clock 2
xdotool mousemove 500 400

# Every bell switch on (the settings' defaults): the minute turns to :15, :00, :30 and :45
# about three seconds after each start, and the loop goes on alone through it (any other sound
# would also cut the loop off).
for start in "10:14:57" "11:59:57" "12:29:57" "12:44:57"; do
  run "$start" "2026-03-03 $start" 4.5
  check_retake "only the loop's ticks, four a second, across the minute after $start" \
    "rerun $start" loop_only "$OUT/$start.txt" 12
done

# The tick switch off: silence. At 10:08:30 the screenshot is the generator's composed picture
# of the clock at that time, but for the rocking head.
reg_sz TicTac 0
record_start "$OUT/silent.wav"
saver_start "2026-03-03 10:08:20"
wait_picture "$OUT/alarm-clock.png" 2 || true
saver_until 10
import -window root "$OUT/alarm-clock.png"
saver_for 4
saver_close
record_stop
check "the screenshot at 10:08:30 is the composed picture" clock_matches "$OUT/alarm-clock.png" 2
peak=$(sox "$OUT/silent.wav" -n stat 2>&1 | awk '/^Maximum amplitude/ { print $3 }')
check "silence with the tick switch off (peak $peak)" awk -v p="$peak" 'BEGIN { exit !(p != "" && p < 0.001) }'

reg_reset
finish
