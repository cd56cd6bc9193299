#!/bin/sh
# The full-screen saver on several monitors of different sizes side by side (Xvfb's Xinerama
# reports them; the bench's VANTREL_MONITORS): its window covers the whole virtual screen, the
# clock is drawn across it exactly as on one screen of the virtual screen's size (the design view
# is stretched over all of it, seams and the parts that no monitor shows included), and input
# on any monitor closes it. Two layouts: two monitors with the primary on the left, and three
# with the primary in the middle, so that the virtual screen starts left of the primary's origin.
. "$(dirname "$0")/lib/e2e.sh"
OUT="$BUILD/e2e-many-monitors"
rm -rf "$OUT"
mkdir -p "$OUT"
PROBE_PROCESS="$BUILD/process_probe.exe"

# Each layout has a bench of its own: the monitors are fixed when Xvfb and the desktop start.

# Starts the saver, waits for its first frames and takes a screenshot: <picture>.
saver_shot() {
  reg_reset
  xdotool mousemove 100 100
  saver_start
  wait_picture "$1" 0 || echo "no frame of the clock within 15 s"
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

  saver_shot "$OUT/$layout_name.png"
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
  saver_shot "$OUT/$layout_name-one-screen.png"
  saver_close
  bench_stop
  diff=$(difference "$OUT/$layout_name.png" "$OUT/$layout_name-one-screen.png")
  check "$layout_name: the picture is the one drawn on one screen of that size (mean difference $diff)" \
    awk -v d="$diff" 'BEGIN { exit !(d < 0.01) }'
  check "$layout_name: the picture shows the clock" clock_matches "$OUT/$layout_name.png" 0 any
}

# Two monitors, the primary on the left; a key closes the saver.
layout two "1920x1080 1280x1024" "0,0,3200,1080" key ""
# Three, the primary in the middle: the virtual screen starts 1280 pixels left of its origin;
# a movement on the right-hand monitor closes the saver. Its picture is docs/many-monitors.png.
layout three "1280x1024 *1024x768 800x600" "-1280,0,3104,1024" 2700 300
annotate "$OUT/three.png" "1280x1024 *1024x768 800x600" "$OUT/many-monitors.png"

finish
