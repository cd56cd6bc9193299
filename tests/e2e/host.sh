#!/bin/sh
# The screen-saver host, end to end: command-line forms and exit codes, the configuration
# dialog, the full-screen window and what closes it, a second start, and the preview.
. "$(dirname "$0")/lib/e2e.sh"
e2e_bench "$BUILD/e2e-host"
reg_reset
reg_sz TicTac 0

# Exit codes of the forms that do not open a window. -1 arrives as 255.
for args in "/a" "/x" "-Q" "/p 12345" "/p"; do
  # shellcheck disable=SC2086
  code=0; "$WINE" "$SCR" $args >/dev/null 2>&1 || code=$?
  check "'$args' exits with -1" [ "$code" -eq 255 ]
done

# The configuration dialog, with no owner and with a handle that is not a window.
for args in "" "/c:12345" "-C"; do
  # shellcheck disable=SC2086
  "$WINE" "$SCR" $args >/dev/null 2>&1 &
  pid=$!
  e2e_track $pid
  out=$("$WINE" "$PROBE" box Vantrel 15000 | tr -d '\r')
  check "'$args' opens the configuration dialog" [ "$out" != "no box" ]
  wait_exit $pid 10
  check "'$args' ends when the dialog closes" [ "$EXITED" = 0 ]
done

# Full screen: a top-most pop-up over the whole virtual screen.
xdotool mousemove 500 400
saver_start
pid=$SAVER
echo "$WINDOW"
# The probe's line reads "window=<x,y,w,h> screen=<x,y,w,h> ...".
covers_screen() {
  screen=$(echo "$WINDOW" | sed -n 's/.*screen=\([^ ]*\).*/\1/p')
  [ -n "$screen" ] && echo "$WINDOW" | grep -q "window=$screen "
}
check "the saver covers the virtual screen" covers_screen
check "the saver is a top-most pop-up" sh -c "echo '$WINDOW' | grep -q 'topmost=1 popup=1'"

# A second full-screen start only brings the running one to the front.
code=0; timeout 20 "$WINE" "$SCR" /s >/dev/null 2>&1 || code=$?
check "a second start ends at once with 0" [ "$code" -eq 0 ]
out=$("$WINE" "$PROBE" saver 1000 | tr -d '\r')
check "still one saver window" sh -c "echo '$out' | grep -q 'count=1'"

# A movement within the threshold leaves it running; a larger one closes it.
sleep 2
xdotool mousemove_relative 2 2
sleep 1.5
wait_exit $pid 0
check "a small movement does not close the saver" [ "$EXITED" = running ]
xdotool mousemove_relative 40 0
wait_exit $pid 10
check "a mouse movement closes the saver" [ "$EXITED" = 0 ]
stop $pid

# A key press and a mouse button close it too.
for input in "key a" "click 1"; do
  saver_start
  sleep 2
  # shellcheck disable=SC2086
  saver_close $input
  check "'xdotool $input' closes the saver" [ "$EXITED" = 0 ]
done

# The preview fills its parent, ignores input and ends with its parent.
# Wine converts the path itself: Debian's wine64 package brings no winepath wrapper.
scr_win=$("$WINE" winepath -w "$SCR" | tr -d '\r')
check "the saver's Windows path is known ($scr_win)" [ -n "$scr_win" ]
check "the preview fills its parent and ignores input" "$WINE" "$PROBE" preview "$scr_win"

reg_reset
finish
