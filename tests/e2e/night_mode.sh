#!/bin/sh
# Night mode, end to end with the real Vantrel.scr at faked local times, the quiet time from
# 22:00 to 07:00 (quiet hours off: the picture dims whether the sounds are silenced or not).
# For each clock: by day (10:08:30) with dimming on, the generator's composed clock; at
# 22:08:30 with dimming off, that picture again, pixel for pixel outside what moves. Dimmed at
# 22:08:30, at the default 30 % and at 60 %, the picture's mean level is that share of the
# day's within 0.03, and divided by it again it is the composed clock: every part of it, banner
# included, dimmed alike, from the first frame on; with warm colours its red stays at the
# brightness and its blue-to-red ratio is at most half the day's. Across the quiet time's edge
# (the alarm clock from 21:59:50): the picture goes over in several steps through about a
# minute, none more than a tenth of the way. The contact sheet of the three clocks by day,
# dimmed and warm (docs/night-mode.png) is made from the screenshots.
. "$(dirname "$0")/lib/e2e.sh"
OUT="$BUILD/e2e-night-mode"
rm -rf "$OUT"
mkdir -p "$OUT"
e2e_bench "$OUT/bench"
script_start=$(date +%s)

# The saver showing <clock> from <time> (3 March 2026) with dimming <0|1>, <brightness> (the
# stored value; "-": none, the default) and warm colours <0|1>, screenshot four seconds later
# (at 10:08:30 or 22:08:30, the composed picture's time) into <picture>; before that the
# screen must show the clock dimmed by <factors> ("1 1 1": not dimmed).
shot() { # <clock> <time> <dim> <brightness> <warm> <factors> <picture>
  reg_reset
  reg_dword Clock "$1"
  reg_sz TicTac 0
  reg_sz "Night dim" "$3"
  [ "$4" = - ] || reg_dword "Night brightness" "$4"
  reg_sz "Night warm" "$5"
  xdotool mousemove 1 1
  saver_start "2026-03-03 $2"
  wait_picture "$7" "$1" root "$6" || fail "clock $1 from $2: no clock on the screen dimmed by $6"
  saver_until 4
  import -window root "$7"
  saver_close
}

# The count of pixels that differ between two screenshots of <clock> outside its hands and what
# moves (the design's rectangles of clock_matches, at 1024 by 768).
pixels_off() { # <picture> <picture> <clock>
  case $3 in
    0) boxes="262,362,378,478 300,130,380,208 262,122,378,362" ;;
    1) boxes="262,252,378,408 252,92,388,252" ;;
    *) boxes="244,141,384,257 172,122,458,408" ;;
  esac
  rectangles=$(echo "$boxes" | tr ' ' '\n' |
    awk -F, '{ printf "rectangle %d,%d %d,%d ", $1 * 1.6, $2 * 1.6, $3 * 1.6, $4 * 1.6 }')
  convert "$1" -fill black -draw "$rectangles" "$OUT/a.png"
  convert "$2" -fill black -draw "$rectangles" "$OUT/b.png"
  e2e_ordinary compare -metric AE "$OUT/a.png" "$OUT/b.png" null: 2>&1 || true
}

for clock in 0 1 2; do
  # By day, dimming on: the day's picture, which the runs at night are measured against.
  shot "$clock" 10:08:26 1 - 0 "1 1 1" "$OUT/day-$clock.png"
  check "clock $clock by day, dimming on: the composed picture" clock_matches "$OUT/day-$clock.png" "$clock"
  # At night, dimming off: nothing changes.
  shot "$clock" 22:08:26 0 - 0 "1 1 1" "$OUT/undimmed-$clock.png"
  off=$(pixels_off "$OUT/day-$clock.png" "$OUT/undimmed-$clock.png" "$clock")
  check "clock $clock at night, dimming off: the day's picture ($off pixels off outside what moves)" [ "$off" = 0 ]
  # Dimmed, each row: <name> <brightness> <stored brightness> <warm>.
  while read -r name brightness stored warm <&3; do
    factors=$(night_factors "$brightness" "$warm")
    shot "$clock" 22:08:26 1 "$stored" "$warm" "$factors" "$OUT/$name-$clock.png"
    check_dimmed "clock $clock $name" "$OUT/$name-$clock.png" "$OUT/day-$clock.png" "$clock" "$brightness" "$warm"
  done 3<<'ROWS'
dimmed 30 - 0
dimmed-60 60 60 0
warm 30 - 1
ROWS
done

# Across the quiet time's edge: the alarm clock from 21:59:50, its mean level sampled some five
# times a second for 75 s, each sample at its seconds after the start (22:00 is 10 s in). The
# day's level is that of the samples before 22:00, the night's that of the samples after
# 22:01:02 (twenty steps three seconds apart take 57 s); a step is a change between two samples of
# more than a fortieth of the way (the head's rocking moves the mean by far less).
reg_reset
reg_dword Clock 2
reg_sz TicTac 0
reg_sz "Night dim" 1
xdotool mousemove 1 1
edge_start=$(date +%s%N)
saver_start "2026-03-03 21:59:50"
wait_picture "$OUT/edge-up.png" 2 || fail "the alarm clock from 21:59:50: no clock on the screen"
while at=$(awk -v s="$edge_start" -v now="$(date +%s%N)" 'BEGIN { t = (now - s) / 1e9; printf "%.2f", t; exit !(t < 75) }'); do
  echo "$at $(import -window root -format '%[fx:mean]' info:)" >>"$OUT/edge.txt"
  sleep 0.1
done
saver_close
# shellcheck disable=SC2046
set -- $(awk '
  { t[NR] = $1; v[NR] = $2 }
  $1 < 9.5 { day += $2; nd++ }
  $1 > 72 { night += $2; nn++ }
  END {
    day /= nd; night /= nn; way = day - night
    for (i = 2; i <= NR; i++) {
      d = v[i - 1] - v[i]; d = d < 0 ? -d : d
      if (d > largest) largest = d
      if (d > way / 40) { steps++; if (!first) first = t[i]; last = t[i] }
    }
    printf "%d %.4f %.4f %.3f %d %.1f %.1f %.3f\n", NR, day, night, night / day, steps, first, last, largest / way
  }' "$OUT/edge.txt")
echo "the edge: $1 samples, the day's level $2, the night's $3 ($4 of the day's), $5 steps from $6 s to $7 s, the largest $8 of the way"
check "the edge: the night's level is 0.3 of the day's within 0.03 ($4)" near "$4" 0.3 0.03
check "the edge: several steps ($5)" [ "$5" -ge 5 ]
check "the edge: the first step at 22:00 ($6 s in), the last about a minute later ($7 s)" \
  awk -v f="$6" -v l="$7" 'BEGIN { exit !(f >= 9.5 && f < 15 && l - f >= 40 && l - f <= 75) }'
check "the edge: no step more than a tenth of the way ($8)" awk -v b="$8" 'BEGIN { exit !(b <= 0.1) }'

# The contact sheet for docs/: each clock by day, dimmed and warm, at a third of the screen.
set --
for clock in 0:Vantrel 1:Westminster "2:Mickey Mouse"; do
  n=${clock%%:*} name=${clock#*:}
  set -- "$@" -label "$name, by day" "$OUT/day-$n.png" -label "$name, at night: 30 %%" "$OUT/dimmed-$n.png" \
    -label "$name, at night: 30 %%, warm" "$OUT/warm-$n.png"
done
montage "$@" -tile 3x -geometry 341x256+8+6 -background '#303030' -fill '#e0e0e0' -font DejaVu-Sans \
  -pointsize 13 -depth 8 "$OUT/night-mode.png"
check "the contact sheet is made" [ -s "$OUT/night-mode.png" ]
echo "night_mode.sh: $(($(date +%s) - script_start)) s"
finish
