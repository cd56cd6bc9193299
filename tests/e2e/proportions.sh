#!/bin/sh
# The saver with "Keep proportions" on a wide, an ultra-wide and a tall screen: the clock keeps
# the design's shape (its lit bounding box has the proportions it has on a 4:3 screen, within
# 2 %), the bars beside it stay black after some hundred partial redraws, and without the switch
# the clock is stretched over the whole screen as before.
. "$(dirname "$0")/lib/e2e.sh"
OUT="$BUILD/e2e-proportions"
rm -rf "$OUT"
mkdir -p "$OUT"

# Runs the saver full-screen on a screen of its own of the given size for some seconds (several
# hundred frames, most of them partial) and takes a screenshot: <WxH> <keep: 0 or 1> <picture>.
shot() {
  VANTREL_SCREEN=$1x24
  export VANTREL_SCREEN
  e2e_bench "$OUT/bench"
  unset VANTREL_SCREEN
  reg_reset
  reg_sz "Keep proportions" "$2"
  reg_sz TicTac 0
  xdotool mousemove 1 1
  saver_start
  sleep 6
  import -window root "$3"
  saver_close
  bench_stop
}

# Width over height of what is lit (anything brighter than black) in a picture.
lit_ratio() {
  geometry=$(convert "$1" -format '%@' info:)
  size=${geometry%%+*}
  awk -v w="${size%x*}" -v h="${size#*x}" 'BEGIN { printf "%.4f", w / h }'
}

# The brightest value (0 to 1) inside a rectangle of a picture: <picture> <WxH+X+Y>.
brightest() { convert "$1" -crop "$2" +repage -colorspace gray -format '%[fx:maxima]' info:; }

within() { awk -v a="$1" -v b="$2" -v t="$3" 'BEGIN { r = a / b; exit !(r > 1 - t && r < 1 + t) }'; }

shot 1024x768 0 "$OUT/design.png"
design=$(lit_ratio "$OUT/design.png")
echo "the clock's lit box on a 4:3 screen: width/height $design"

# <screen> <bar 1 WxH+X+Y> <bar 2 WxH+X+Y>: the bars on either side of the 4:3 view.
kept() {
  shot "$1" 1 "$OUT/kept-$1.png"
  ratio=$(lit_ratio "$OUT/kept-$1.png")
  check "$1 kept: the clock's width/height $ratio is the design's $design within 2 %" within "$ratio" "$design" 0.02
  for bar in "$2" "$3"; do
    level=$(brightest "$OUT/kept-$1.png" "$bar")
    check "$1 kept: the bar $bar is black (brightest $level)" [ "$level" = 0 ]
  done
}
kept 1920x1080 240x1080+0+0 240x1080+1680+0
kept 2560x1080 560x1080+0+0 560x1080+2000+0
kept 1080x1920 1080x555+0+0 1080x555+0+1365

# Without the switch the clock is stretched as before: a third wider on a 16:9 screen.
shot 1920x1080 0 "$OUT/stretched-1920x1080.png"
ratio=$(lit_ratio "$OUT/stretched-1920x1080.png")
stretch=$(awk -v a="$design" 'BEGIN { printf "%.4f", a * (1920 / 1080) / (1024 / 768) }')
check "1920x1080 stretched: width/height $ratio is the design's stretched by 16:9 over 4:3 ($stretch)" \
  within "$ratio" "$stretch" 0.02

# Pictures for docs/: the ultra-wide and the tall screen, at a quarter of their size.
convert "$OUT/kept-2560x1080.png" -resize 25% "$OUT/proportions-wide.png"
convert "$OUT/kept-1080x1920.png" -resize 25% "$OUT/proportions-tall.png"
finish
