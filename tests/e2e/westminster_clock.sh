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

# The openings of the bell sounds: 1.2 s of each melody, two strokes that tell the melodies
# apart (each opens with a different pair of bells, or the same pair struck differently), and
# 0.8 s of the hour strike. Short references keep the scans quick and are seldom broken by
# a gap in Wine's sound output, which a loaded machine causes now and then.
for id in 136 137 138 139; do
  sox "$SOUNDS/$id.wav" "$OUT/$id-opening.wav" trim 0 1.2
done
sox "$SOUNDS/140.wav" "$OUT/140-opening.wav" trim 0 0.8
OPENINGS="quarter=$OUT/137-opening.wav half=$OUT/136-opening.wav three=$OUT/138-opening.wav
  hour=$OUT/139-opening.wav strike=$OUT/140-opening.wav"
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

# The tics and tacs in a run's recording, one "<seconds> <tic|tac> <score>" a line.
ticks() { "$SCAN" "$OUT/$1.wav" tic="$SOUNDS/141.wav" tac="$SOUNDS/135.wav" >"$OUT/$1.ticks"; }
# The bell sounds in <seconds> of a run's recording from <from>, with times from the
# recording's start; at each onset only the best-matching sound.
bells() { # <name> <from> <seconds>
  sox "$OUT/$1.wav" "$OUT/$1-part.wav" trim "$2" "$3" || return 1
  # $OPENINGS unquoted: one argument a word.
  "$SCAN" "$OUT/$1-part.wav" $OPENINGS >"$OUT/$1-part.txt" || return 1
  awk -v from="$2" '{ printf "%.3f %s %s\n", $1 + from, $2, $3 }' "$OUT/$1-part.txt"
}

# Onsets of the strikes in a stretch of a run's recording: the clapper's noise above 1.5 kHz
# rising fourfold over its mean of the second before and staying up, at least 2 s after the
# onset before (each strike fades out before the next, 3.3 s later). Unlike matching the whole
# sound this also counts a strike that a gap in Wine's output has broken or delayed.
strike_onsets() { # <name> <from> <to>
  sox "$OUT/$1.wav" "$OUT/$1-high.dat" remix - highpass 1500 rate 4k || return 1
  awk -v from="$2" -v to="$3" '
    /^;/ { next }
    { sum += $2 * $2; if (++k == 200) { level[++n] = sqrt(sum / 200); at[n] = $1; sum = 0; k = 0 } }
    END {
      for (i = 21; i <= n - 3; i++) {
        if (at[i] < from || at[i] > to) continue
        mean = 0; for (j = i - 20; j < i; j++) mean += level[j] / 20
        if (level[i] > 4 * mean && level[i] > 0.005 && level[i + 3] > 3 * mean && at[i] - last > 2) {
          count++; last = at[i] }
      }
      print count + 0
    }' "$OUT/$1-high.dat"
}

# The chime heard in a run: the one long pause of the ticks, at least as long as the melody and
# its strikes; the melody's opening as the first bell after the last tick (at each onset the
# best-matching opening: the two strokes of one opening recur inside another melody, but never
# at its start); then the strikes counted one by one, some of them clearly the strike sound.
# The pause starts and ends up to half a second from the chime, at the tick before and after
# it, and each sound takes the player some 0.1 s to start; on a loaded machine Wine's sound
# output falls behind and the pause grows further, so only a pause far too long fails. The
# runs go on past the chime, so that ticks come again after the pause.
chime_heard() { # <name> <melody label> <melody seconds> <strikes>
  set -- "$@" $(awk 'NR > 1 && $1 - t > gap { gap = $1 - t; from = t; to = $1 } { t = $1 }
                     END { print from + 0, to + 0 }' "$OUT/$1.ticks")
  echo "$1: the ticks pause from $5 s to $6 s"
  awk -v from="$5" -v to="$6" -v len="$3" -v n="$4" 'BEGIN {
    chime = len + 3.24 * n
    if (to - from < chime - 0.1 || to - from > 1.1 * chime + 1.5) {
      printf "a pause of %.2f s for a chime of %.2f s\n", to - from, chime; exit 1 }
  }' || return 1
  bells "$1" "$5" 3 >"$OUT/$1.opening" || return 1
  cat "$OUT/$1.opening"
  set -- "$@" $(awk '{ print $2, $1; exit }' "$OUT/$1.opening")
  [ "${7:-}" = "$2" ] || { echo "the chime opens with ${7:-nothing}, not $2"; return 1; }
  strikes_from=$(awk -v t="$8" -v len="$3" 'BEGIN { print t + len - 0.5 }')
  counted=$(strike_onsets "$1" "$strikes_from" "$6") || return 1
  bells "$1" "$strikes_from" "$(awk -v from="$strikes_from" -v to="$6" 'BEGIN { print to - from + 0.3 }')" \
    >"$OUT/$1.strikes" || return 1
  clear=$(awk '$2 == "strike" && $3 >= 0.9' "$OUT/$1.strikes" | wc -l)
  echo "$1: $counted strikes, $clear of them clearly matching the strike sound"
  [ "$counted" -eq "$4" ] && [ "$clear" -ge $(($4 < 3 ? $4 : 3)) ]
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
