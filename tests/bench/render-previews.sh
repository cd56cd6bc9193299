#!/bin/sh
# Renders docs/previews.png: each clock as the display settings' preview shows it, 152 by 112,
# read back by the preview test of the Windows tests (tests/win/preview_test.cpp), at its own
# size with the clock's name, and below at twice the size, pixel for pixel.
# usage: tests/bench/render-previews.sh <windows build dir>
set -eu
cd "$(dirname "$0")/../.."
build=${1:?usage: tests/bench/render-previews.sh <windows build dir>}
cmake --build "$build" --target saver_tests >/dev/null
. tests/bench/bench-env.sh
out=$(mktemp -d /tmp/vantrel-previews.XXXXXX)
trap 'bench_stop; rm -rf "$out"' EXIT INT TERM
bench_start "$build" || { echo "render-previews: the bench did not start" >&2; exit 1; }
VANTREL_PREVIEW_DIR=$("$WINE" winepath -w "$out" | tr -d '\r') \
  "$WINE" "$build/saver_tests.exe" --gtest_filter='Windows/PreviewTest.*'
background='#d4d0c8' # the dialog's grey around the preview's screen
for n in 0 1 2; do
  convert "$out/preview-$n.ppm" -bordercolor '#1c1c1c' -border 5 "$out/small-$n.png"
  convert "$out/preview-$n.ppm" -filter point -resize 200% -bordercolor '#1c1c1c' -border 5 "$out/large-$n.png"
done
montage -label Vantrel "$out/small-0.png" -label Westminster "$out/small-1.png" -label 'Mickey Mouse' \
  "$out/small-2.png" -tile 3x1 -geometry +14+6 -background "$background" -pointsize 12 "$out/small.png"
montage "$out/large-0.png" "$out/large-1.png" "$out/large-2.png" -tile 3x1 -geometry +10+10 \
  -background "$background" "$out/large.png"
convert "$out/small.png" "$out/large.png" -background "$background" -gravity center -append +repage -depth 8 docs/previews.png
echo "render-previews: wrote docs/previews.png"
