# Shared by the end-to-end scripts that hear the Westminster clock: the bell sounds' openings,
# and the chime heard in a recorded run (its melody, its strikes, the pause of the ticks around
# them). Source it after lib/e2e.sh, with OUT (the runs' directory, whose <name>.wav are the
# recordings) set.
[ -x "$SCAN" ] || { echo "build/native/soundscan is missing (make native)" >&2; exit 1; }

# The openings of the bell sounds: 1.2 s of each melody, two strokes that tell the melodies
# apart (each opens with a different pair of bells, or the same pair struck differently), and
# 0.8 s of the hour strike. Short references keep the scans quick and are seldom broken by
# a gap in the sound output, which a loaded machine causes now and then.
for id in 136 137 138 139; do
  sox "$SOUNDS/$id.wav" "$OUT/$id-opening.wav" trim 0 1.2
done
sox "$SOUNDS/140.wav" "$OUT/140-opening.wav" trim 0 0.8
OPENINGS="quarter=$OUT/137-opening.wav half=$OUT/136-opening.wav three=$OUT/138-opening.wav
  hour=$OUT/139-opening.wav strike=$OUT/140-opening.wav"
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

# The onsets of the strikes in a stretch of a run's recording, in seconds, one a line: the
# clapper's noise above 1.5 kHz rising fourfold over its mean of the second before and staying
# up, at least 2 s after the onset before (each strike fades out before the next, 3.3 s later).
# Unlike matching the whole sound this also counts a strike that a gap in the sound output has
# broken or delayed.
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
          printf "%.2f\n", at[i]; last = at[i] }
      }
    }' "$OUT/$1-high.dat"
}

# The chime heard in a run: the one long pause of the ticks, at least as long as the melody and
# its strikes; the melody's opening as the best-matching bell within a second of the first bell
# after the last tick (the two strokes of one opening recur inside another melody, but never at
# its start, and score far lower there than the true opening; a gap in the sound output can
# break the opening's first stroke, and the last tick's tail can weakly resemble a bell); then
# the strikes counted one by one, some of them clearly the strike sound.
# The pause starts and ends up to half a second from the chime, at the tick before and after
# it, and each sound takes the player some 0.1 s to start; on a loaded machine the sound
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
  set -- "$@" $(awk 'NR == 1 { first = $1 } $1 - first > 1 { exit }
                     $3 > score { score = $3; label = $2; at = $1 } END { print label, at }' "$OUT/$1.opening")
  [ "${7:-}" = "$2" ] || { echo "the chime opens with ${7:-nothing}, not $2"; return 1; }
  strikes_from=$(awk -v t="$8" -v len="$3" 'BEGIN { print t + len - 0.5 }')
  strike_onsets "$1" "$strikes_from" "$6" >"$OUT/$1.strike-onsets" || return 1
  counted=$(wc -l <"$OUT/$1.strike-onsets")
  echo "$1: strikes begin at" $(cat "$OUT/$1.strike-onsets")
  bells "$1" "$strikes_from" "$(awk -v from="$strikes_from" -v to="$6" 'BEGIN { print to - from + 0.3 }')" \
    >"$OUT/$1.strikes" || return 1
  clear=$(awk '$2 == "strike" && $3 >= 0.9' "$OUT/$1.strikes" | wc -l)
  echo "$1: $counted strikes, $clear of them clearly matching the strike sound"
  [ "$counted" -eq "$4" ] && [ "$clear" -ge $(($4 < 3 ? $4 : 3)) ]
}
