# Screenshots against the generator's composed pictures of the clocks, for the Windows saver's
# end-to-end scripts and the Linux hack's tests. Source it with ROOT set to the repository.

# How a screenshot, brought to the design view, differs from a composed picture outside the
# given design rectangles ("x0,y0,x1,y1" each): the mean difference (0 to 1, grey levels) over
# the picture, or over the part <region> (a rectangle) the share of pixels that differ by more
# than a quarter. <screenshot> <composed picture> <all | region> [rectangle...]
picture_difference() {
  shot=$1; composed=$2; region=$3; shift 3
  for box in "$@"; do
    set -- "$@" -draw "rectangle $(echo "$box" | awk -F, '{ print $1 "," $2, $3 "," $4 }')"
    shift
  done
  if [ "$region" = all ]; then
    set -- "$@" -compose difference -composite -colorspace gray
  else
    set -- "$@" $(echo "$region" | awk -F, '{ printf "-crop %dx%d+%d+%d", $3 - $1, $4 - $2, $1, $2 }') +repage \
      -compose difference -composite -colorspace gray -threshold 25%
  fi
  convert "$shot" -resize '640x480!' "$composed" -fill black "$@" -format '%[fx:mean]' info:
}

# The screenshot of <clock> (0 the bird clock, 1 Westminster, 2 the alarm clock) against the
# generator's picture of it composed at 10:08:30 (tools/assetgen/images/docs.cpp), outside what
# moves: the pendulums, the bird (out in that picture), the alarm clock's head. The mean
# difference over the picture stays below PICTURE_TOLERANCE: llvmpipe's filtering and the
# scaling of the screenshot leave some 0.002 to 0.005; a frame drawn without its pictures
# differs by some 0.6, a black frame or another clock by 0.03 to 0.2. Hands at another time
# change too few pixels for that mean: unless "any" time is given, the saver's time being
# 10:08:30, at most HANDS_TOLERANCE of the hands' box may differ by more than a quarter.
# Prints the figures. Rectangles in design coordinates, with a margin.
PICTURE_TOLERANCE=0.02
HANDS_TOLERANCE=0.004
clock_matches() { # <screenshot> <clock> [any]
  case $2 in
    0) composed=bird-clock-composed; moving="262,362,378,478 300,130,380,208"; hands=262,122,378,362 ;;
    1) composed=westminster-composed; moving=262,252,378,408; hands=252,92,388,252 ;;
    *) composed=alarm-clock-composed; moving=244,141,384,257; hands=172,122,458,408 ;;
  esac
  composed="$ROOT/docs/$composed.png"
  if [ -n "${3:-}" ]; then
    # shellcheck disable=SC2086
    diff=$(picture_difference "$1" "$composed" all $moving $hands)
    echo "mean difference from the composed picture, outside the hands: $diff"
    awk -v d="$diff" -v t="$PICTURE_TOLERANCE" 'BEGIN { exit !(d != "" && d < t) }'
  else
    # shellcheck disable=SC2086
    diff=$(picture_difference "$1" "$composed" all $moving)
    # shellcheck disable=SC2086
    off=$(picture_difference "$1" "$composed" "$hands" $moving)
    echo "mean difference from the composed picture: $diff; share of the hands' box off: $off"
    awk -v d="$diff" -v t="$PICTURE_TOLERANCE" -v o="$off" -v h="$HANDS_TOLERANCE" \
      'BEGIN { exit !(d != "" && d < t && o != "" && o < h) }'
  fi
}

# Takes screenshots of <window> (the root window unless given) into <file> until one shows
# <clock>'s still parts (clock_matches, any time), for up to 15 s: the saver's first frames are
# drawn some time after its window is up, longer on a loaded machine. True when one did.
wait_picture() { # <file> <clock> [window]
  n=0
  until import -window "${3:-root}" "$1" && clock_matches "$1" "$2" any >/dev/null; do
    n=$((n + 1))
    [ "$n" -lt 30 ] || return 1
    sleep 0.5
  done
}
