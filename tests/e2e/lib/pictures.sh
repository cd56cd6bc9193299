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
# drawn some time after its window is up, longer on a loaded machine. True when one did. With
# <factors>, the clock dimmed by them (night mode): the screenshot brought back (undimmed) must
# match.
wait_picture() { # <file> <clock> [window] [factors "red green blue"]
  n=0
  until import -window "${3:-root}" "$1" && matches_dimmed "$1" "$2" any "${4:-1 1 1}" >/dev/null; do
    n=$((n + 1))
    [ "$n" -lt 30 ] || return 1
    sleep 0.5
  done
}

# Night mode's pictures: each channel of the clock's pixels multiplied by a factor, red green
# and blue ("0.3 0.3 0.3" at 30 %; warm colours keep 0.6 of green and 0.3 of blue on top).
# The factors of a brightness in per cent, warm (1) or not (0).
night_factors() { # <brightness> <warm>
  awk -v p="$1" -v w="$2" 'BEGIN { f = p / 100; printf "%g %g %g\n", f, w ? f * 0.6 : f, w ? f * 0.3 : f }'
}
# <picture> divided by the factors, channel by channel, into <out>: the picture the clock drew
# before it was dimmed, to the 8-bit levels' rounding.
undim() { # <picture> <factors> <out>
  # shellcheck disable=SC2086
  set -- "$1" "$3" $2
  convert "$1" -channel R -evaluate divide "$3" -channel G -evaluate divide "$4" \
    -channel B -evaluate divide "$5" +channel "$2"
}
# clock_matches on <screenshot> brought back from <factors> (all 1: the screenshot itself).
matches_dimmed() { # <screenshot> <clock> <any or ""> <factors>
  # shellcheck disable=SC2086
  if [ "$4" = "1 1 1" ]; then
    clock_matches "$1" "$2" $3
  else
    undim "$1" "$4" "${1%.png}-undimmed.png"
    clock_matches "${1%.png}-undimmed.png" "$2" $3
  fi
}
# The mean of a picture's red, green and blue levels and of all three (0 to 1): "r g b all".
channel_means() { convert "$1" -format '%[fx:mean.r] %[fx:mean.g] %[fx:mean.b] %[fx:mean]\n' info:; }
# How a dimmed screenshot's levels stand to the same clock's by day: the ratios of its mean red,
# mean green, mean blue and mean of all three to the day's, and its blue-to-red ratio over the
# day's: "r g b all blue/red".
night_ratios() { # <night screenshot> <day screenshot>
  echo "$(channel_means "$1") $(channel_means "$2")" |
    awk '{ printf "%.3f %.3f %.3f %.3f %.3f\n", $1 / $5, $2 / $6, $3 / $7, $4 / $8, ($3 / $1) / ($7 / $5) }'
}
# Whether <value> is <expected> within <tolerance>.
near() { awk -v v="$1" -v e="$2" -v t="$3" 'BEGIN { d = v - e; exit !(v != "" && d <= t && -d <= t) }'; }
# The checks of a night screenshot of <clock> against a screenshot of it by day, dimmed to
# <brightness> per cent, in warm colours or not (1 or 0): brought back, the composed picture (at
# its time, unless "any"); the mean level that share of the day's within 0.03 (warm: the mean
# red, and blue to red at most half the day's ratio). <label> begins each check's line.
check_dimmed() { # <label> <night> <day> <clock> <brightness> <warm> [any]
  dim_label=$1 dim_night=$2 dim_clock=$4 dim_warm=$6 dim_any=${7:-}
  dim_factors=$(night_factors "$5" "$6")
  dim_fraction=$(awk -v p="$5" 'BEGIN { print p / 100 }')
  # shellcheck disable=SC2046
  set -- $(night_ratios "$2" "$3")
  echo "$dim_label: red, green, blue, all and blue/red against the day's: $*"
  check "$dim_label: brought back from $dim_factors, the composed picture" \
    matches_dimmed "$dim_night" "$dim_clock" "$dim_any" "$dim_factors"
  if [ "$dim_warm" = 0 ]; then
    check "$dim_label: the mean level $4 of the day's is $dim_fraction within 0.03" near "$4" "$dim_fraction" 0.03
  else
    check "$dim_label: the mean red $1 of the day's is $dim_fraction within 0.03" near "$1" "$dim_fraction" 0.03
    check "$dim_label: blue to red $5 of the day's, at most half" awk -v r="$5" 'BEGIN { exit !(r <= 0.5) }'
  fi
}
