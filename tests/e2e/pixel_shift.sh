#!/bin/sh
# "Pixel shift" on a 1024x768 screen: the alarm clock started at two local times half an hour
# apart stands at two places of its path, each one found by searching a still part of the clock
# (the left bell) from a run without the switch in the screenshot. Each place lies within the
# reach (15 pixels across, 11 down at this size), is where the path puts the picture at that time
# (worked out here on its own: two triangle waves of ten-second steps), and the rows and columns
# that the picture has left are black. The clock at each place is the whole clock: it matches the
# generator's picture once moved back.
. "$(dirname "$0")/lib/e2e.sh"
OUT="$BUILD/e2e-pixel-shift"
rm -rf "$OUT"
mkdir -p "$OUT"
VANTREL_SCREEN=1024x768x24
export VANTREL_SCREEN
e2e_bench "$OUT/bench"
W=1024 H=768 REACH_X=15 REACH_Y=11

# The alarm clock at a faked local time, with the switch on or off: <time> <0 or 1> <picture>.
shot() {
  reg_reset
  reg_dword Clock 2
  reg_sz TicTac 0
  reg_sz "Pixel shift" "$2"
  xdotool mousemove 1 1
  saver_start "$1"
  if [ "$2" = 0 ]; then
    wait_picture "$3" 2 || fail "$1: no alarm clock on the screen"
  else
    # Long enough for the first frames on a loaded machine, short of a step or two of the path.
    saver_for 6
    import -window root "$3"
  fi
  saver_close
}

# The path's place, as screen pixels right and down, at a local time "YYYY-mm-dd HH:MM:SS" plus
# <steps> steps of ten seconds.
expected() { # <time> <steps>
  day=$(( $(date -u -d "${1% *}" +%s) / 86400 ))
  awk -v day="$day" -v t="${1#* }" -v plus="$2" -v rx="$REACH_X" -v ry="$REACH_Y" '
    function tri(k, a,   p) { p = k % (4 * a); return p <= a ? p : (p <= 3 * a ? 2 * a - p : p - 4 * a) }
    BEGIN {
      split(t, hms, ":"); n = day * 8640 + int((hms[1] * 3600 + hms[2] * 60 + hms[3]) / 10) + plus
      # across on the steps into odd numbers, up (y of the view, upwards) on the others
      printf "%d %d\n", tri(int((n + 1) / 2), rx), -tri(int(n / 2), ry)
    }'
}

# Where the left bell of <reference> (x 110 to 230, y 10 to 110 in design units) lies in
# <picture>, as the offset right and down from its place in the reference.
found_offset() { # <picture> <reference>
  px=176 py=16 pw=192 ph=160
  ax=$((px - REACH_X - 2)) ay=0
  convert "$2" -crop "${pw}x${ph}+${px}+${py}" +repage "$OUT/patch.png"
  convert "$1" -crop "$((pw + 2 * REACH_X + 4))x$((ph + py + REACH_Y + 2))+${ax}+${ay}" +repage "$OUT/area.png"
  at=$(e2e_ordinary compare -metric RMSE -subimage-search "$OUT/area.png" "$OUT/patch.png" null: 2>&1 |
    sed -n 's/.*@ \([0-9]*\),\([0-9]*\).*/\1 \2/p')
  echo "$at" | awk -v dx="$((px - ax))" -v dy="$((py - ay))" '{ print $1 - dx, $2 - dy }'
}

brightest() { convert "$1" -crop "$2" +repage -colorspace gray -format '%[fx:maxima]' info:; }

for start in "2026-01-25 10:08:21" "2026-01-25 10:38:21"; do
  name=$(echo "$start" | tr -d ' :-')
  shot "$start" 0 "$OUT/still-$name.png"
  shot "$start" 1 "$OUT/shifted-$name.png"
  offset=$(found_offset "$OUT/shifted-$name.png" "$OUT/still-$name.png")
  dx=${offset% *} dy=${offset#* }
  echo "$start: the clock found moved by $dx across and $dy down"
  check "$start: within the reach" awk -v x="${dx#-}" -v y="${dy#-}" "BEGIN { exit !(x <= $REACH_X && y <= $REACH_Y) }"
  # The screenshot comes some seconds after the start: the path may have taken a step or two.
  places="$(expected "$start" 0); $(expected "$start" 1); $(expected "$start" 2)"
  check "$start: the path's place at that time ($places)" sh -c "echo '$places' | tr ';' '\n' | grep -qx ' *$dx $dy'"
  eval "moved_$name='$dx $dy'"
  # What the picture has left: the columns on the side it moved from, the rows likewise.
  if [ "$dx" -gt 0 ]; then cols="${dx}x${H}+0+0"; elif [ "$dx" -lt 0 ]; then cols="${dx#-}x${H}+$((W + dx))+0"; fi
  if [ "$dy" -gt 0 ]; then rows="${W}x${dy}+0+0"; elif [ "$dy" -lt 0 ]; then rows="${W}x${dy#-}+0+$((H + dy))"; fi
  for strip in ${cols:-} ${rows:-}; do
    level=$(brightest "$OUT/shifted-$name.png" "$strip")
    check "$start: the strip $strip that the picture left is black (brightest $level)" [ "$level" = 0 ]
  done
  unset cols rows
  convert "$OUT/shifted-$name.png" -background black -extent "$(printf '%dx%d%+d%+d' $W $H "$dx" "$dy")" \
    "$OUT/moved-back-$name.png"
  check "$start: moved back, the whole clock matches the generator's picture" \
    clock_matches "$OUT/moved-back-$name.png" 2 any
done
# shellcheck disable=SC2154
check "half an hour later the clock stands elsewhere ($moved_20260125100821 then $moved_20260125103821)" \
  [ "$moved_20260125100821" != "$moved_20260125103821" ]
finish
