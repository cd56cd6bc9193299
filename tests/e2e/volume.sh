#!/bin/sh
# The saver's own volume, end to end with the real Vantrel.scr and the recorded sound: the bird
# clock's ticks at volume 100, 50 and 0, and the sound server's own volume and mute for the
# output unchanged afterwards.
. "$(dirname "$0")/lib/e2e.sh"
OUT="$BUILD/e2e-volume"
rm -rf "$OUT"
mkdir -p "$OUT"
. "$(dirname "$0")/lib/sound_runs.sh"
e2e_bench "$OUT"

xdotool mousemove 500 400
# Volume: the bird clock's ticks at 100, 50 and 0 per cent, quiet hours off. The level of a run
# is the RMS of its loudest quarter second, a stretch that holds a tick whatever the run.
reg_reset
sink_state() { pactl list sinks | awk '/^\tName: nul$/ { on = 1 } on && /^\t(Mute|Volume):/ { print } on && /^$/ { exit }'; }
before=$(sink_state)
level() { # <recording>: RMS of the loudest 0.25 s, in dBFS
  sox "$1" -r 11025 -c 1 -t f32 - 2>/dev/null | od -An -v -f -w4 | awk '
    { x[n++] = $1 * $1 }
    END {
      w = 2756; s = 0; best = 0
      for (i = 0; i < n; i++) { s += x[i]; if (i >= w) s -= x[i - w]; if (s > best) best = s }
      if (best <= 0) print "-inf"; else printf "%.2f\n", 10 * log(best / w) / log(10)
    }'
}
for v in 100 50 0; do
  reg_dword Volume "$v"
  run "volume-$v" "" 4
  eval "level_$v=\$(level \"\$OUT/volume-$v.wav\")"
done
echo "levels: 100 -> $level_100 dBFS, 50 -> $level_50 dBFS, 0 -> $level_0 dBFS"
check "volume 100: the ticks are heard ($(count volume-100 tic) tics)" [ "$(count volume-100 tic)" -ge 3 ]
check "volume 50: the ticks are heard ($(count volume-50 tic) tics)" [ "$(count volume-50 tic)" -ge 3 ]
check "volume 50 is 3 to 26 dB below volume 100" \
  awk -v a="$level_100" -v b="$level_50" 'BEGIN { d = a - b; print "  difference " d " dB"; exit !(d >= 3 && d <= 26) }'
peak=$(sox "$OUT/volume-0.wav" -n stat 2>&1 | awk '/^Maximum amplitude/ { print $3 }')
check "volume 0 is silent (peak $peak)" awk -v p="$peak" 'BEGIN { exit !(p != "" && p < 0.001) }'
after=$(sink_state)
echo "sink before: $before"
echo "sink after:  $after"
check "the sound server's volume and mute of the output are unchanged" [ -n "$before" -a "$before" = "$after" ]

reg_reset
finish
