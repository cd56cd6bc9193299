# Shared by the end-to-end scripts that record the saver's sound at faked local times: one
# recorded run of the saver, and the saver's sounds found in a recording, as a count or a shape.
# Source it after lib/e2e.sh (which starts and stops the saver and the recorder) and set OUT
# (the run's directory) first.
[ -x "$SCAN" ] || { echo "build/native/soundscan is missing (make native)" >&2; exit 1; }

# Records one run of the saver: <name> <faked start> <seconds>.
run() {
  remember_run "$@"
  record_start "$OUT/$1.wav"
  saver_start "$2"
  sleep "$3"
  saver_close
  record_stop
  scan "$OUT/$1.wav" >"$OUT/$1.txt"
  echo "--- $1 (from $2)"
  cat "$OUT/$1.txt"
}
# NOTE: soundscan brings everything to 11025 Hz by plain interpolation; the alarm clock's bright
# ticks would then alias differently at each tick's sample phase, and some would be missed.
# Resampled here with sox's filter first, they reach soundscan at its own rate unchanged.
mono() { sox "$1" -r 11025 -c 1 "$2"; }
for id in 128 135 136 137 138 139 140 141 142 202 203 204; do
  mono "$SOUNDS/$id.wav" "$OUT/$id.wav"
done
sox "$OUT/142.wav" "$OUT/tick1.wav" trim 0 0.25
sox "$OUT/142.wav" "$OUT/tick2.wav" trim 0.25 0.25
scan() { # <recording>: known sounds found in it, as "<seconds> <name> <score>"
  mono "$1" "$1.mono.wav"
  "$SCAN" "$1.mono.wav" tick1="$OUT/tick1.wav" tick2="$OUT/tick2.wav" tic="$OUT/141.wav" tac="$OUT/135.wav" \
    feast="$OUT/128.wav" half="$OUT/136.wav" quarter="$OUT/137.wav" three-quarter="$OUT/138.wav" \
    full-hour="$OUT/139.wav" strike="$OUT/140.wav" door="$OUT/202.wav" call="$OUT/203.wav" last="$OUT/204.wav"
}
count() { grep -c " $2 " "$OUT/$1.txt" || true; } # <run> <sound>
# The sounds of a run in order of time, one letter each: k for a tick (tic, tac or either half
# of the loop), d, c and l for the bird's door, call and last call, m for any other sound;
# repeated ticks show as one k. An m scoring under 0.7 is left out: the door's opening also
# matches the other call sound at about 0.5. (On a busy machine the true ticks and calls may
# score as low as 0.6, so those are all kept.)
shape() {
  awk '{ s = $2 ~ /^(tic|tac|tick1|tick2)$/ ? "k" : $2 == "door" ? "d" : $2 == "call" ? "c" : $2 == "last" ? "l" : "m" }
       s == "m" && $3 < 0.7 { next }
       { if (!(s == "k" && prev == "k")) out = out s; prev = s }
       END { print out }' "$OUT/$1.txt"
}
# Whether a run's sounds, in order (shape), are <pattern> (an extended regular expression).
shape_is() { # <run> <pattern>
  echo "$1: $(shape "$1")"
  shape "$1" | grep -Eqx "$2"
}
# The last second at which a tick is heard.
last_tick() { awk '$2 ~ /^(tic|tac|tick1|tick2)$/ { t = $1 } END { print t + 0 }' "$OUT/$1.txt"; }

