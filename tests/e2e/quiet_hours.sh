#!/bin/sh
# Quiet hours, end to end with the real Vantrel.scr and the recorded sound, at faked local
# times: with quiet hours from 22:00 to 07:00 the bird clock stops ticking at 22:00 and makes no
# call, and comes back at 07:00 with the call; the Westminster clock plays no chime at 22:00;
# the alarm clock's loop stops at 22:00 and comes back at 07:00.
. "$(dirname "$0")/lib/e2e.sh"
OUT="$BUILD/e2e-quiet-hours"
rm -rf "$OUT"
mkdir -p "$OUT"
. "$(dirname "$0")/lib/sound_runs.sh"
e2e_bench "$OUT"

reg_reset
reg_sz "Quiet hours" 1
reg_dword "Quiet from" 1320
reg_dword "Quiet until" 420
xdotool mousemove 500 400

# The bird clock at 21:59:55: ticks until 22:00, then nothing at all, not even the 22:00 call.
run bird-night "2026-03-03 21:59:55" 9
check_retake "bird clock from 21:59:55: ticks, then silence, no call" "rerun bird-night" shape_is bird-night k
# The recording starts about 0.3 s before the saver: 22:00 lies 5 to 8 s in, with the window's
# start-up; the ticks must end before the recording's last 2.5 s.
end=$(last_tick bird-night)
len=$(soxi -D "$OUT/bird-night.wav")
check "bird clock: the ticks end at 22:00 (last at $end s of $len s)" \
  awk -v e="$end" -v l="$len" 'BEGIN { exit !(e > 2 && e < l - 2.5) }'

# The bird clock at 06:59:55: silent, then the seven o'clock call (the door, six calls, the last
# call), then ticks. When the playback stutters a call can match the last call's opening better,
# so the six may read as either.
run bird-morning "2026-03-03 06:59:55" 16
check_retake "bird clock from 06:59:55: silence, the call, then ticks" "rerun bird-morning" shape_is bird-morning 'd[cl]{6}lk'

# The Westminster clock at 21:59:55: ticks, then no chime at 22:00 and no strike.
reg_dword Clock 1
run westminster-night "2026-03-03 21:59:55" 9
check_retake "Westminster clock from 21:59:55: ticks, then no chime" "rerun westminster-night" shape_is westminster-night k

# The alarm clock: its loop stops at 22:00 and starts again at 07:00.
reg_dword Clock 2
run alarm-night "2026-03-03 21:59:55" 9
end=$(last_tick alarm-night)
len=$(soxi -D "$OUT/alarm-night.wav")
ticks=$(($(count alarm-night tick1) + $(count alarm-night tick2)))
check "alarm clock from 21:59:55: the loop plays ($ticks ticks) and stops (last at $end s of $len s)" \
  awk -v e="$end" -v l="$len" -v n="$ticks" 'BEGIN { exit !(n >= 4 && e > 2 && e < l - 2.5) }'
run alarm-morning "2026-03-03 06:59:55" 9
first=$(awk '$2 ~ /^tick/ { print $1; exit }' "$OUT/alarm-morning.txt")
check "alarm clock from 06:59:55: silent, then the loop ($(count alarm-morning tick1) ticks from ${first:-never} s)" \
  awk -v f="${first:-0}" -v n="$(count alarm-morning tick1)" 'BEGIN { exit !(n >= 4 && f > 3) }'

reg_reset
finish
