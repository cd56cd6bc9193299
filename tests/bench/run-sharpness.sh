#!/bin/sh
# The dials' sharpness on a screen of one size (1920x1080x24 unless VANTREL_SCREEN says), for each
# saver given: each clock runs full screen for 9 s, then a screenshot; build/native/sharpness
# takes the 99th percentile of the Sobel gradient's magnitude over the clock's dial (the bird
# clock's x 278 to 368, y 190 to 280; the Westminster dial x 250 to 390, y 95 to 230; the alarm
# clock's face x 200 to 430, y 120 to 420, in design units). Prints a table row per saver.
# usage: tests/bench/run-sharpness.sh <windows build dir> <Vantrel.scr>...
set -eu
cd "$(dirname "$0")/../.."
build=${1:?usage: tests/bench/run-sharpness.sh <windows build dir> <Vantrel.scr>...}
shift
tool=build/native/sharpness
[ -x "$tool" ] || cmake --build build/native --target sharpness >/dev/null
export VANTREL_SCREEN=${VANTREL_SCREEN:-1920x1080x24}
. tests/bench/bench-env.sh
trap bench_stop EXIT INT TERM
bench_start "$build" || { echo "run-sharpness: the bench did not start" >&2; exit 1; }
out=$(mktemp -d /tmp/vantrel-sharpness.XXXXXX)
key='HKCU\Software\Talmori\Vantrel'
echo "| Saver ($VANTREL_SCREEN) | bird clock | Westminster | alarm clock |"
echo "|---|---|---|---|"
for scr in "$@"; do
  row="| $scr"
  for clock in 0 1 2; do
    "$WINE" reg add "$key" /v Clock /t REG_DWORD /d "$clock" /f >/dev/null 2>&1
    "$WINE" reg add "$key" /v TicTac /t REG_SZ /d 0 /f >/dev/null 2>&1
    xdotool mousemove 1 1
    "$WINE" "$scr" /s >/dev/null 2>&1 &
    saver=$!
    sleep 9
    import -window root "$out/shot.png"
    kill "$saver" 2>/dev/null || true
    wait "$saver" 2>/dev/null || true
    case $clock in
      0) dial="278 190 368 280" ;;
      1) dial="250 95 390 230" ;;
      *) dial="200 120 430 420" ;;
    esac
    # shellcheck disable=SC2086
    row="$row | $("$tool" "$out/shot.png" $dial)"
  done
  echo "$row |"
done
rm -rf "$out"
