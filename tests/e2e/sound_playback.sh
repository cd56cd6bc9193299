#!/bin/sh
# Every embedded sound through the system sound player, taken from the built Vantrel.scr and
# recorded from the null sink: each is heard whole, at its own length and level, and a
# synchronous call lasts at least as long as its sound; a new request cuts off the sound that is
# playing, so that only its first moments are heard before the new one.
# Lengths are measured in the recording's content (first to last audible sample, compared with
# the same measure of the source file), not from offsets inside the recording.
. "$(dirname "$0")/lib/e2e.sh"
PLAY="$BUILD/play_sound.exe"
OUT="$BUILD/e2e-sound-playback"
THRESHOLD=-50d # audible: above 50 dB below full scale
rm -rf "$OUT"
mkdir -p "$OUT"
e2e_bench "$OUT"
keep_sink_running

record() { # <recording> <play_sound arguments...>: sets PLAYED to the probe's exit code
  rec=$1
  shift
  # Play only once some 0.3 s of the recording are written: a slow start loses the head.
  record_start "$rec" 0.3
  PLAYED=0
  "$WINE" "$PLAY" "$@" >"$rec.txt" 2>&1 || PLAYED=$?
  record_stop
  tr -d '\r' <"$rec.txt"
}
# Seconds from the first to the last audible sample.
audible() { sox "$1" -n silence 1 0.001 $THRESHOLD reverse silence 1 0.001 $THRESHOLD reverse stat 2>&1 |
  awk '/^Length/ { print $3 }'; }
# Seconds before the first audible sample.
lead() { awk -v all="$(soxi -D "$1")" -v rest="$(sox "$1" -n silence 1 0.001 $THRESHOLD stat 2>&1 |
  awk '/^Length/ { print $3 }')" 'BEGIN { printf "%.4f\n", all - rest }'; }
peak() { sox "$1" -n stat 2>&1 | awk '/^Maximum amplitude/ { print $3 }'; }
# Copies <recording> to <output> in mono with every run of 20 or more samples at -1 (a burst
# at full scale) made silent; prints the bursts' start times and lengths in ms.
unburst() {
  sox "$1" -t dat - remix 1 | awk -v out="$2.dat" '
    function flush() {
      if (n >= 20) { printf "%.3f/%d ", t, n / 44.1; for (i = 0; i < n; i++) print times[i], 0 > out }
      else for (i = 0; i < n; i++) print times[i], values[i] > out
      n = 0
    }
    /^;/ { print > out; next }
    $2 <= -0.99 { if (!n) t = $1; times[n] = $1; values[n++] = $2; next }
    { flush(); print > out }
    END { flush() }'
  sox "$2.dat" "$2"
  rm -f "$2.dat"
}
# True when <a> and <b> differ by at most <tolerance>.
near() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { d = a - b; exit !(d <= t && -d <= t) }'; }
# True when <low> <= <value> <= <high>.
between() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { exit !(v >= lo && v <= hi) }'; }

# The source files in the recording's own format, so that both are measured alike.
for id in 128 135 136 137 138 139 140 141 142 202 203 204; do
  sox "$SOUNDS/$id.wav" -b 16 -r 44100 -c 2 "$OUT/$id-source.wav"
done

# Each sound alone, as the chime tasks play them: whole, at its level, blocking for its length.
for id in 128 135 136 137 138 139 140 141 142 202 203 204; do
  src="$OUT/$id-source.wav"
  rec="$OUT/$id.wav"
  record "$rec" "$id"
  check "sound $id: PlaySoundA succeeds" [ "$PLAYED" = 0 ]
  bursts=$(unburst "$rec" "$OUT/$id-unburst.wav")
  if [ -n "$bursts" ] && [ "$(soxi -b "$SOUNDS/$id.wav")" = 8 ]; then
    # Under Wine an 8-bit sound is followed, and wherever the output runs dry interrupted, by
    # samples at -1, as if its silence were 0 and not 128: clicks. They are noted, and measured
    # as the silence that they stand for.
    echo "note: sound $id (8 bits): bursts at full scale (s/ms): $bursts(Wine's 8-bit silence)"
    rec="$OUT/$id-unburst.wav"
  elif [ -n "$bursts" ]; then
    fail "sound $id: bursts at full scale (s/ms): $bursts"
  fi
  got=$(audible "$rec")
  want=$(audible "$src")
  check "sound $id: heard for ${got:-0} s, the file for $want s" near "${got:-0}" "$want" 0.04
  got=$(peak "$rec")
  want=$(peak "$src")
  check "sound $id: peak level ${got:-0}, the file's $want" \
    awk -v a="${got:-0}" -v b="$want" 'BEGIN { exit !(a >= b * 0.89 && a <= b * 1.12) }' # 1 dB
  took=$(tr -d '\r' <"$OUT/$id.wav.txt" | awk '{ print $4 }')
  length=$(soxi -D "$src")
  check "sound $id: the call took ${took:-?} s for a sound of $length s" \
    awk -v t="${took:-0}" -v l="$length" 'BEGIN { exit !(t >= l - 0.02) }'
done

# The quarter-past melody (137) started asynchronously, then the bird's call (203) after a
# delay: the melody is heard for that delay only, then the call whole. Measured from the
# recording's first audible sample to its last; each file's own leading silence is allowed for.
# (The probe opens the sound device once before, as in a saver that has been ticking: the first
# sound of a process is otherwise late by more than the delay.)
first="$OUT/137-source.wav"
second="$OUT/203-source.wav"
for delay in 100 300; do
  rec="$OUT/cut-$delay.wav"
  record "$rec" cut 137 203 "$delay"
  check "cut after $delay ms: both calls succeed" [ "$PLAYED" = 0 ]
  async=$(tr -d '\r' <"$rec.txt" | awk '$2 == "async" { print $4 }')
  check "cut after $delay ms: the asynchronous call returns at once (${async:-?} s)" \
    between "${async:-1}" 0 0.05
  total=$(audible "$rec")
  head=$(awk -v t="${total:-0}" -v b="$(audible "$second")" -v bl="$(lead "$second")" -v al="$(lead "$first")" \
    'BEGIN { printf "%.3f\n", t - b - bl + al }')
  check "cut after $delay ms: the melody is heard for $head s before the call (${total:-0} s in all)" \
    between "$head" "$(awk -v d="$delay" 'BEGIN { print d / 1000 - 0.04 }')" \
    "$(awk -v d="$delay" 'BEGIN { print d / 1000 + 0.06 }')"
done

finish
