#!/bin/sh
# The full-screen saver on several monitors of different sizes side by side (Xvfb's Xinerama
# reports them; the bench's VANTREL_MONITORS), in each of the three "Monitors" modes. Its window
# always covers the whole virtual screen and input on any monitor closes it.
# - 0, the default: the whole clock inside the main monitor, everything else black;
# - 1: the whole clock on each monitor, and each tick heard once;
# - 2: one picture across the virtual screen, exactly as on one screen of that size (seams and
#   the parts that no monitor shows included).
# Two layouts: two monitors with the primary on the left, and three with the primary in the
# middle, so that the virtual screen starts left of the primary's origin.
. "$(dirname "$0")/lib/e2e.sh"
OUT="$BUILD/e2e-many-monitors"
rm -rf "$OUT"
mkdir -p "$OUT"
PROBE_PROCESS="$BUILD/process_probe.exe"

# Each layout has a bench of its own: the monitors are fixed when Xvfb and the desktop start.

# Starts the saver with "Monitors" set to <mode>, waits for its first frames and takes a
# screenshot: <picture> <mode>.
saver_shot() {
  reg_reset
  reg_dword Monitors "$2"
  reg_sz TicTac 0
  xdotool mousemove 100 100
  saver_start
  sleep 2
  import -window root "$1"
}

# A monitor's part of a screenshot: <screenshot> <WxH+X+Y> <picture>.
crop() { convert "$1" -crop "$2" +repage "$3"; }

# The brightest value (0 to 1) of a screenshot outside a rectangle: <screenshot> <WxH+X+Y>.
brightest_outside() {
  geometry=$2; size=${geometry%%+*}; at=${geometry#*+}
  x=${at%%+*}; y=${at#*+}; w=${size%x*}; h=${size#*x}
  convert "$1" -fill black -draw "rectangle $x,$y $((x + w - 1)),$((y + h - 1))" -colorspace gray \
    -format '%[fx:maxima]' info:
}

# The monitors of VANTREL_MONITORS as rectangles of the screenshot, "WxH+X+Y", one a line; the
# main one's line starts with "*".
monitor_rects() {
  echo "$1" | tr ' ' '\n' | awk -Fx 'NF { main = sub(/^\*/, "", $1); print (main ? "*" : "") $1 "x" $2 "+" (x + 0) "+0"; x += $1 }'
}

# Mean difference (0 to 1) of two pictures outside the pendulum's box (its swing depends on the
# moment of the screenshot): design x 250 to 390, y 300 to 480.
difference() { # <a> <b>
  size=$(identify -format '%wx%h' "$1")
  w=${size%x*}; h=${size#*x}
  convert "$1" "$2" -fill black -draw "rectangle $((w * 250 / 640)),$((h * 300 / 480)) $((w * 390 / 640)),$h" \
    -compose difference -composite -colorspace gray -format '%[fx:mean]' info:
}

# The screenshot with each monitor outlined and what no monitor shows greyed, at half size:
# <screenshot> <monitors> <picture>.
annotate() {
  height=$(identify -format '%h' "$1")
  left=0
  set -- "$1" "$3" $(echo "$2" | tr -d '*')
  shot=$1; picture=$2; shift 2
  for m in "$@"; do
    mw=${m%x*}; mh=${m#*x}
    set -- "$@" -fill 'rgba(255,255,255,0.3)' -stroke none \
      -draw "rectangle $left,$mh $((left + mw - 1)),$((height - 1))" \
      -fill none -stroke '#4a90d9' -strokewidth 6 -draw "rectangle $((left + 3)),3 $((left + mw - 4)),$((mh - 4))"
    shift
    left=$((left + mw))
  done
  convert "$shot" "$@" -resize 50% "$picture"
}

# layout: <name> <monitors> <expected virtual screen x,y,w,h> <x y of the input that closes it>
layout() {
  layout_name=$1; monitors=$2; virtual=$3; input_x=$4; input_y=$5
  VANTREL_MONITORS=$monitors
  export VANTREL_MONITORS
  e2e_bench "$OUT/bench"
  unset VANTREL_MONITORS
  "$WINE" "$PROBE_PROCESS" monitors | tr -d '\r' >"$OUT/$layout_name-monitors.txt"
  cat "$OUT/$layout_name-monitors.txt"
  check "$layout_name: $(echo "$monitors" | wc -w) monitors" \
    [ "$(grep -c '^monitor' "$OUT/$layout_name-monitors.txt")" = "$(echo "$monitors" | wc -w)" ]
  check "$layout_name: the virtual screen is $virtual" grep -qx "virtual $virtual" "$OUT/$layout_name-monitors.txt"

  saver_shot "$OUT/$layout_name.png" 2
  echo "$WINDOW"
  check "$layout_name: the saver's window covers the virtual screen" \
    [ "${WINDOW%% *}" = "window=$virtual" ]
  case $input_x in
    key) saver_close key a ;;
    *) saver_close mousemove "$input_x" "$input_y" ;;
  esac
  check "$layout_name: input closes the saver (exit $EXITED)" [ "$EXITED" = 0 ]
  check "$layout_name: no saver is left" [ "$("$WINE" "$PROBE_PROCESS" count Vantrel.scr | tr -d '\r')" = 0 ]
  bench_stop

  # The same saver on one screen of the virtual screen's size.
  VANTREL_SCREEN=$(echo "${virtual#*,*,}" | tr , x)x24
  export VANTREL_SCREEN
  e2e_bench "$OUT/bench"
  unset VANTREL_SCREEN
  saver_shot "$OUT/$layout_name-one-screen.png" 2
  saver_close
  bench_stop
  diff=$(difference "$OUT/$layout_name.png" "$OUT/$layout_name-one-screen.png")
  check "$layout_name: the picture is the one drawn on one screen of that size (mean difference $diff)" \
    awk -v d="$diff" 'BEGIN { exit !(d < 0.01) }'
  check "$layout_name: the picture shows the clock" clock_matches "$OUT/$layout_name.png" 0 any
}

# The saver showing the clock on every monitor, a screenshot, and four seconds of its ticks.
every_take() {
  saver_start "2026-01-25 10:08:20"
  sleep 2
  record_start "$OUT/$layout_name-every.wav"
  import -window root "$OUT/$layout_name-every.png"
  sleep 4
  record_stop
  saver_close
  "$SCAN" "$OUT/$layout_name-every.wav" tic="$SOUNDS/141.wav" tac="$SOUNDS/135.wav" >"$OUT/$layout_name-every.txt"
}

# modes: <name> <monitors> <x y of an input on a monitor that is not the main one>
modes() {
  layout_name=$1; monitors=$2
  VANTREL_MONITORS=$monitors
  export VANTREL_MONITORS
  e2e_bench "$OUT/bench"
  unset VANTREL_MONITORS
  rects=$(monitor_rects "$monitors")
  main=$(echo "$rects" | sed -n 's/^\*//p')
  [ -n "$main" ] || main=$(echo "$rects" | head -n 1)

  # 0: the clock inside the main monitor, the rest black; input elsewhere closes the saver.
  saver_shot "$OUT/$layout_name-main.png" 0
  crop "$OUT/$layout_name-main.png" "$main" "$OUT/$layout_name-main-crop.png"
  check "$layout_name, main monitor: the whole clock is on the main monitor ($main)" \
    clock_matches "$OUT/$layout_name-main-crop.png" 0 any
  level=$(brightest_outside "$OUT/$layout_name-main.png" "$main")
  check "$layout_name, main monitor: everything outside it is black (brightest $level)" [ "$level" = 0 ]
  saver_close mousemove "$3" "$4"
  check "$layout_name, main monitor: input on another monitor closes the saver (exit $EXITED)" [ "$EXITED" = 0 ]

  # 1: the whole clock on each monitor, and each tick heard once.
  reg_reset
  reg_dword Monitors 1
  xdotool mousemove 100 100
  keep_sink_running
  every_take
  n=0
  for rect in $rects; do
    n=$((n + 1))
    crop "$OUT/$layout_name-every.png" "${rect#\*}" "$OUT/$layout_name-every-$n.png"
    check "$layout_name, every monitor: monitor $n (${rect#\*}) shows the whole clock" \
      clock_matches "$OUT/$layout_name-every-$n.png" 0 any
  done
  # Offsets inside a recording drift by a tenth of a second or so, more at its head: half a
  # second apart within a quarter of a second, tics and tacs alternating, one exception allowed
  # as in the bird clock's own check; a doubled tick would break the pattern every second.
  check_retake "$layout_name, every monitor: one tick per swing, tics and tacs alternating" every_take awk '
    $2 == "tic" || $2 == "tac" { if (n && ($2 == kind || $1 - t < 0.25 || $1 - t > 0.75)) bad++; kind = $2; t = $1; n++ }
    END { exit !(n >= 6 && bad <= 1) }' "$OUT/$layout_name-every.txt"
  bench_stop
}

# Two monitors, the primary on the left; a key closes the saver.
layout two "1920x1080 1280x1024" "0,0,3200,1080" key ""
# Three, the primary in the middle: the virtual screen starts 1280 pixels left of its origin;
# a movement on the right-hand monitor closes the saver. Its picture is docs/many-monitors.png.
layout three "1280x1024 *1024x768 800x600" "-1280,0,3104,1024" 2700 300
annotate "$OUT/three.png" "1280x1024 *1024x768 800x600" "$OUT/many-monitors.png"
modes two "1920x1080 1280x1024" 2500 500
modes three "1280x1024 *1024x768 800x600" 2700 300
# The three modes on three monitors, for docs/.
annotate "$OUT/three-main.png" "1280x1024 *1024x768 800x600" "$OUT/many-monitors-main.png"
annotate "$OUT/three-every.png" "1280x1024 *1024x768 800x600" "$OUT/many-monitors-every.png"

finish
