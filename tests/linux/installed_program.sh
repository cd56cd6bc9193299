#!/bin/sh
# The installed hack (/usr/libexec/xscreensaver/vantrel) started wrongly: a bad option or value
# gives one line on standard error naming it and status 2, even with no display to open (the
# options are read first); no display gives one line and status 1; no sound server lets the
# clock run silent, through a chime, with nothing on standard error, and it ends with 0 on
# SIGTERM as it does when XScreenSaver unblanks. A crash (a status of 128 or more) fails each.
# Runs on a bench of its own with no sound server. usage: installed_program.sh <linux build dir>
[ "$(id -u)" -eq 0 ] || { echo "installed_program.sh: not root, so the package is not installed; skipped"; exit 77; }
VANTREL_NO_WINE=1 VANTREL_NO_SOUND=1
export VANTREL_NO_WINE VANTREL_NO_SOUND
. "$(dirname "$0")/../e2e/lib/e2e.sh"
HACK=/usr/libexec/xscreensaver/vantrel
OUT="$BUILD/installed-program"
rm -rf "$OUT"
mkdir -p "$OUT"
[ -x "$HACK" ] || { echo "FAIL: $HACK is not installed" >&2; exit 1; }
e2e_bench "$OUT"

# Runs the hack with <arguments...> on <display> ("-" for none), for at most 10 s; sets STATUS
# and LINES (the lines on standard error, which is kept in $OUT/err).
hack_once() { # <display> <arguments...>
  display=$1; shift
  set -- timeout -s KILL 10 "$HACK" "$@"
  [ "$display" != - ] || set -- -u DISPLAY "$@"
  [ "$display" = - ] || set -- DISPLAY="$display" "$@"
  STATUS=0
  env -u XSCREENSAVER_WINDOW "$@" >/dev/null 2>"$OUT/err" || STATUS=$?
  LINES=$(wc -l <"$OUT/err")
  echo "${display}: $*: status $STATUS: $(cat "$OUT/err")"
}
one_line() { [ "$STATUS" = "$1" ] && [ "$LINES" = 1 ] && grep -qF -- "$2" "$OUT/err"; } # <status> <text>

# Bad options and values, each named in its line, on the bench's display and with no display
# (tests/linux/hack.sh tries every kind on the program as built).
while read -r name args; do
  for display in "$DISPLAY" -; do
    # shellcheck disable=SC2086
    hack_once "$display" $args
    check "$name (DISPLAY $display): status 2 and one line naming $(echo "$args" | awk '{ print $NF }')" \
      one_line 2 "$(echo "$args" | awk '{ print $NF }')"
  done
done <<END
unknown-option -no-such-option
bad-value --clock 3
missing-value -ticks -window-id
END

# No display: the default one unset, or one that does not exist.
hack_once - -clock 1
check "no DISPLAY: status 1 and one line" one_line 1 ""
hack_once - -display :4242
check "a display that does not exist: status 1 and one line naming it" one_line 1 ":4242"

# No sound server (the bench has none): the Westminster clock on the root window at a faked
# 00:59:57, so that its hour chime comes due; it draws, keeps running past the chime, and ends
# with 0 on SIGTERM, silent on standard error.
FAKE_TIME_FILE="$OUT/faked"
fake_now "2026-03-03 00:59:57"
# NOTE: not through faked, a shell function, whose background subshell $! would name.
LD_PRELOAD=$FAKETIME_LIB FAKETIME_TIMESTAMP_FILE="$FAKE_TIME_FILE" FAKETIME_CACHE_DURATION=1 NO_FAKE_STAT=1 \
  DONT_FAKE_MONOTONIC=1 "$HACK" -root -clock 1 >/dev/null 2>"$OUT/silent.err" &
SAVER=$!
e2e_track "$SAVER"
check "no sound server: the Westminster clock is drawn" wait_picture "$OUT/silent.png" 1
sleep 4
check "no sound server: still running after the hour's chime came due" kill -0 "$SAVER"
kill -TERM "$SAVER"
wait_exit "$SAVER" 5
echo "standard error: $(cat "$OUT/silent.err")"
check "no sound server: status $EXITED on SIGTERM, nothing on standard error" \
  [ "$EXITED" = 0 -a ! -s "$OUT/silent.err" ]

finish
