#!/bin/sh
# Runs a Windows test program under Wine for ctest (the test programs' emulator).
# Now and then Wine ends a program at once, before any of its code runs: no output, a failing
# exit code, in hundredths of a second (seen in CI on a test that passes every other time). Such
# a start is made once more. Every test program prints before it can fail, so a test that ran
# and failed is never repeated. Each such start is also noted in <prefix>.restarts, which
# run-tests.sh counts, since ctest shows the output of passing tests to no one.
# usage: wine-run.sh <program.exe> [arguments...]   (WINEPREFIX and the like in the environment)
WINE=/usr/lib/wine/wine64
dir=$(mktemp -d /tmp/vantrel-wine-run.XXXXXX)
trap 'rm -rf "$dir"' EXIT
attempt=1
while :; do
  start=$(date +%s)
  "$WINE" "$@" >"$dir/out" 2>"$dir/err"
  code=$?
  if [ "$code" -ne 0 ] && [ "$attempt" -eq 1 ] && [ $(($(date +%s) - start)) -le 1 ] &&
    [ ! -s "$dir/out" ] && [ ! -s "$dir/err" ]; then
    echo "wine-run: $1 ended at once with exit code $code and no output; starting it again" |
      tee -a "${WINEPREFIX:?}.restarts" >&2
    attempt=2
    continue
  fi
  cat "$dir/out"
  cat "$dir/err" >&2
  exit "$code"
done
