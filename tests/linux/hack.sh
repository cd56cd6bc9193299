#!/bin/sh
# The Linux hack on Xvfb with Mesa, with no sound server: each clock at a faked 10:08:30 on a
# window of its own, on a window given by -window-id and on XScreenSaver's (XSCREENSAVER_WINDOW
# with --root), each screenshot against the generator's composed picture; how each ends (a key,
# its window going, destroyed at any moment from before its start on, quietly, and not unmapped;
# XScreenSaver's unblanking at any moment; SIGTERM as it starts up, before it draws anything, and
# SIGTERM with the time it takes); bad options, no display and no OpenGL; -register run twice;
# night mode through its options.
# usage: tests/linux/hack.sh <linux build dir>
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "$1" && pwd)
HACK=$BUILD/vantrel
WINDOW_TOOL=$BUILD/test_window
OUT=$BUILD/hack-tests
rm -rf "$OUT"
mkdir -p "$OUT"
. "$ROOT/tests/bench/bench-env.sh"
. "$ROOT/tests/soak/fake_time.sh"
. "$ROOT/tests/e2e/lib/checks.sh"
. "$ROOT/tests/e2e/lib/pictures.sh"

BENCH_DIR=$(mktemp -d /tmp/vantrel-hack.XXXXXX)
BENCH_WM_STATE= # no window manager: the hack needs none
: >"$BENCH_DIR/pids"
cleanup() {
  for pid in $(cat "$BENCH_DIR/pids"); do kill "$pid" 2>/dev/null || true; done
  rm -rf "$BENCH_DIR"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
track() { echo "$1" >>"$BENCH_DIR/pids"; }

# NOTE: -noreset: a server that resets as its last client leaves refuses the next one for a moment.
bench_start_xvfb main 1024x768x24 -noreset
bench_start_xvfb noglx 1024x768x24 -extension GLX
export DISPLAY="$BENCH_main"
# No sound server anywhere, and no client that would start one: the clocks run silent.
export XDG_RUNTIME_DIR="$BENCH_DIR/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf 'autospawn = no\n' >"$BENCH_DIR/pulse-client.conf"
export PULSE_CLIENTCONFIG="$BENCH_DIR/pulse-client.conf" PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/none"

# Runs the hack to its end with <env assignments...> -- <args...>; sets STATUS, and ERR to its
# standard error's file. Nothing may be written to standard output.
run_hack() {
  STATUS=0
  ERR="$OUT/run.err"
  env "$@" >"$OUT/run.out" 2>"$ERR" || STATUS=$?
  [ ! -s "$OUT/run.out" ] || { echo "standard output: $(cat "$OUT/run.out")"; STATUS=out; }
}
# Exits with <status> after one line on standard error that holds <text>.
one_line() { # <status> <text>
  if [ "$STATUS" = "$1" ] && [ "$(wc -l <"$ERR")" -eq 1 ] && grep -qF -- "$2" "$ERR"; then return 0; fi
  echo "status $STATUS, standard error:"
  cat "$ERR"
  return 1
}

# Options are read before the display is opened: with DISPLAY unset, a bad option still gives
# its own line and status 2, not the missing display's. Each row: what the line must name, then
# the arguments.
while IFS='|' read -r named args; do
  # shellcheck disable=SC2086
  run_hack -u DISPLAY "$HACK" $args
  check "bad options:$args -> status 2, one line naming $named" one_line 2 "$named"
done <<'EOF'
"-fps"|-fps
"--frobnicate"|-clock 1 --frobnicate -volume 50
"3" for -clock|-clock 3
"x" for --clock|--clock x
"101" for -volume|-volume 101
"-5" for --volume|--volume -5
"24:00" for -quiet-from|-quiet-from 24:00
"7.30" for --quiet-until|--quiet-until 7.30
"0x" for -window-id|-window-id 0x
"abc" for --window-id|--window-id abc
-clock needs a value|-no-ticks -clock
--volume needs a value|--volume
-display needs a value|-display
-window-id needs a value|-root -window-id
EOF
run_hack -u DISPLAY XSCREENSAVER_WINDOW=0xnothing "$HACK" --root
check "a malformed XSCREENSAVER_WINDOW -> status 2, one line" one_line 2 XSCREENSAVER_WINDOW

# No display, or none that opens; no OpenGL on the display; a window that does not exist.
run_hack -u DISPLAY "$HACK"
check "no DISPLAY -> status 1, one line" one_line 1 "DISPLAY is not set"
run_hack "$HACK" -display :97
check "a display that does not open -> status 1, one line naming it" one_line 1 '":97"'
run_hack DISPLAY="$BENCH_noglx" "$HACK" -root
check "a display without GLX -> status 1, one line" one_line 1 "no OpenGL"
run_hack "$HACK" -window-id 0x3ff0001
check "a window id that names no window -> status 1, one line" one_line 1 "no window 0x3ff0001"
help_status=0
env -u DISPLAY "$HACK" --help >"$OUT/help.txt" 2>&1 || help_status=$?
prints_help() { [ "$help_status" = 0 ] && grep -q -- "-window-id ID" "$OUT/help.txt"; }
check "--help prints the options and exits 0" prints_help

# Sleeps to the next whole second of the real clock.
whole_second() { sleep "$(awk -v ns="$(date +%N)" 'BEGIN { printf "%.3f", 1 - ns / 1e9 }')"; }
# -register twice, with no display: one entry in ~/.xscreensaver, the file as it was kept beside it.
mkdir -p "$OUT/home"
printf 'mode:\t\tone\nselected:\t0\n' >"$OUT/home/.xscreensaver"
cp "$OUT/home/.xscreensaver" "$OUT/xscreensaver.before"
register_status=0
for _ in 1 2; do
  HOME="$OUT/home" env -u DISPLAY "$HACK" --register >>"$OUT/register.txt" 2>&1 || register_status=1
done
registered_once() {
  [ "$register_status" = 0 ] && [ "$(grep -c 'vantrel --root' "$OUT/home/.xscreensaver")" = 1 ] &&
    cmp -s "$OUT/home/.xscreensaver.bak" "$OUT/xscreensaver.before"
}
check "-register twice: one entry, the old file kept as .bak" registered_once

# Starts the hack with <args...>, its log in $OUT/<name>.log; sets PID. Its clock reads
# 10:08:22 on a whole second of the real clock, START, and runs on from there.
start_hack() { # <name> <args...>
  name=$1; shift
  FAKE_TIME_FILE="$OUT/$name.time"
  whole_second
  fake_now "2026-03-03 10:08:22"
  START=$(date +%s)
  faked exec "$HACK" "$@" >"$OUT/$name.log" 2>&1 &
  PID=$!
  track "$PID"
}
# Screenshots <window> when the hack's clock reads 10:08:30.5, the composed picture's time.
shoot_at_composed_time() { # <window> <file>
  wait_s=$(awk -v start="$START" -v now="$(date +%s.%N)" 'BEGIN { printf "%.3f", start + 8.5 - now }')
  case $wait_s in
    -*) echo "the hack's clock is past 10:08:30 before its first picture"; return 1 ;;
  esac
  sleep "$wait_s"
  import -window "$1" "$2"
}
# Waits up to <seconds> for <pid> to end; sets EXITED to its status, or "running".
wait_end() { # <pid> <seconds>
  n=0
  while kill -0 "$1" 2>/dev/null; do
    n=$((n + 1))
    if [ "$n" -gt $(($2 * 100)) ]; then EXITED=running; return 0; fi
    sleep 0.01
  done
  EXITED=0
  wait "$1" || EXITED=$?
}
# A clock's picture on <window>: up within 15 s, then the composed picture at 10:08:30.
shows_clock() { # <name> <clock> <window>
  if ! wait_picture "$OUT/$1-up.png" "$2" "$3"; then
    echo "no picture of clock $2 within 15 s; log:"
    cat "$OUT/$1.log"
    return 1
  fi
  shoot_at_composed_time "$3" "$OUT/$1.png"
  clock_matches "$OUT/$1.png" "$2"
}

# Waits up to 15 s for the hack's own window; sets own (its id).
own_window_up() {
  n=0
  until own=$(xdotool search --onlyvisible --name '^Vantrel$' 2>/dev/null); do
    n=$((n + 1)); [ "$n" -lt 150 ] || return 1; sleep 0.1
  done
}

# The bird clock on a window of its own, closed by a key.
start_hack own -clock 0
check "its own window is up" own_window_up
check "the bird clock on its own window is the composed picture" shows_clock own 0 "$own"
xdotool mousemove 320 240 key a
wait_end "$PID" 5
check "a key closes its own window, status 0 ($EXITED)" [ "$EXITED" = 0 ]

# A click, and the window manager's close, close it too.
start_hack own-click
own_window_up
xdotool mousemove 320 240 click 1
wait_end "$PID" 5
check "a click closes its own window, status 0 ($EXITED)" [ "$EXITED" = 0 ]
start_hack own-close
own_window_up
"$WINDOW_TOOL" close "$own"
wait_end "$PID" 5
check "the window manager's close closes it, status 0 ($EXITED)" [ "$EXITED" = 0 ]

# Starts a window of another program's of <width> <height>; sets FOREIGN (its id) and TOOL.
start_window() {
  "$WINDOW_TOOL" "$1" "$2" >"$OUT/window.txt" 2>&1 &
  TOOL=$!
  track "$TOOL"
  n=0
  until FOREIGN=$(grep -x '0x[0-9a-f]*' "$OUT/window.txt"); do
    n=$((n + 1)); [ "$n" -lt 100 ] || { cat "$OUT/window.txt"; exit 1; }
    sleep 0.1
  done
}

# Westminster on a window given by -window-id; it ends when that window goes.
start_window 640 480
start_hack window-id -clock 1 -window-id "$FOREIGN"
check "Westminster on a window given by -window-id is the composed picture" shows_clock window-id 1 "$FOREIGN"
kill "$TOOL"
wait_end "$PID" 5
check "the hack ends when its window goes, status 0 ($EXITED)" [ "$EXITED" = 0 ]

# Waits up to 15 s for something lit on <window>.
drawn() { # <window>
  n=0
  until [ "$(import -window "$1" -colorspace gray -format '%[fx:maxima]' info: 2>/dev/null)" != 0 ]; do
    n=$((n + 1)); [ "$n" -lt 150 ] || return 1; sleep 0.1
  done
}
# Waits up to 5 s for <pid> to catch SIGTERM (SigCgt in /proc: signal 15 is bit 14). Before that
# the signal ends it as it ends any program, by the signal, before any of its code has run.
catches_term() { # <pid>
  n=0
  until caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null) &&
    [ $((0x${caught:-0} & 0x4000)) -ne 0 ]; do
    n=$((n + 1)); [ "$n" -lt 1000 ] || return 1; sleep 0.005
  done
}

# SIGTERM as the hack starts up, once it catches it: it ends at once, status 0, nothing written,
# and draws nothing after it (not even the buffer probe's dot): the window stays black.
start_window 640 480
XSCREENSAVER_WINDOW=$FOREIGN "$HACK" --root -clock 1 >"$OUT/starting.log" 2>&1 &
PID=$!
track "$PID"
catches_term "$PID" || echo "SIGTERM not caught within 5 s"
kill -TERM "$PID"
wait_end "$PID" 5
lit=$(import -window "$FOREIGN" -colorspace gray -format '%[fx:maxima]' info:)
check "SIGTERM as it starts up: status 0 ($EXITED), nothing written ($(cat "$OUT/starting.log")), nothing drawn (brightest $lit)" \
  [ "$EXITED" = 0 -a ! -s "$OUT/starting.log" -a "$lit" = 0 ]
kill "$TOOL"

# XScreenSaver's window going under the hack at any moment, start-up included: destroyed (its
# program ends), or unblanked as the daemon does it (the window unmapped, SIGTERM, the window
# destroyed; the signal only once the hack catches it). The hack ends at once, with
# status 0 and nothing on standard error or output. Each row: how the window goes, and when:
# before the hack starts, a pause after it starts (0: at once), or once the clock is drawn on it.
while read -r how when; do
  start_window 320 240
  [ "$when" != before ] || { kill "$TOOL"; wait "$TOOL" 2>/dev/null || true; }
  XSCREENSAVER_WINDOW=$FOREIGN "$HACK" --root -clock 1 >"$OUT/gone.log" 2>&1 &
  PID=$!
  track "$PID"
  [ "$how" != unblanked ] || catches_term "$PID" || echo "SIGTERM not caught within 5 s"
  case $when in
    before) ;;
    drawn) drawn "$FOREIGN" || echo "nothing drawn on the window within 15 s" ;;
    *) sleep "$when" ;;
  esac
  went=$(date +%s%N)
  case $how in
    destroyed) kill "$TOOL" 2>/dev/null || true ;;
    unblanked) xdotool windowunmap "$FOREIGN"; kill -TERM "$PID"; kill "$TOOL" ;;
  esac
  wait_end "$PID" 5
  gone_ms=$((($(date +%s%N) - went) / 1000000))
  check "window $how ($when): status 0 ($EXITED) after $gone_ms ms, nothing written ($(cat "$OUT/gone.log"))" \
    [ "$EXITED" = 0 -a ! -s "$OUT/gone.log" ]
done <<'EOF'
destroyed before
destroyed 0
destroyed 0.02
destroyed 0.05
destroyed 0.1
destroyed 0.2
destroyed 0.4
destroyed drawn
unblanked 0
unblanked 0.05
unblanked 0.1
unblanked 0.2
unblanked 0.4
unblanked drawn
EOF

# A clock that fails to start (no display list to be had after its banner's) draws nothing on its
# window, not even the banner, and ends as usual.
start_window 320 240
LD_PRELOAD=$BUILD/libno_lists.so XSCREENSAVER_WINDOW=$FOREIGN "$HACK" --root -clock 0 >"$OUT/no-lists.log" 2>&1 &
PID=$!
track "$PID"
catches_term "$PID" || echo "SIGTERM not caught within 5 s"
sleep 2
lit=$(import -window "$FOREIGN" -colorspace gray -format '%[fx:maxima]' info:)
kill -TERM "$PID"
wait_end "$PID" 5
check "a clock that fails to start: nothing drawn (brightest $lit), status 0 ($EXITED) at SIGTERM" \
  [ "$lit" = 0 -a "$EXITED" = 0 ]
kill "$TOOL"

# An unmapped window has not gone: a host that hides its window for a moment (a preview) finds
# the clock on it when it shows it again, and one that maps its window late finds the clock
# there once it does; only the window's destruction ends the hack.
running() { kill -0 "$1" 2>/dev/null && [ "$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)" != Z ]; }
while read -r how; do
  start_window 320 240
  [ "$how" != late ] || xdotool windowunmap --sync "$FOREIGN"
  XSCREENSAVER_WINDOW=$FOREIGN "$HACK" --root -clock 1 >"$OUT/hidden.log" 2>&1 &
  PID=$!
  track "$PID"
  if [ "$how" = hidden ]; then
    drawn "$FOREIGN" || echo "nothing drawn on the window within 15 s"
    xdotool windowunmap --sync "$FOREIGN"
  fi
  sleep 1
  alive=no
  ! running "$PID" || alive=yes
  xdotool windowmap --sync "$FOREIGN"
  shown=no
  ! drawn "$FOREIGN" || shown=yes
  kill "$TOOL"
  wait_end "$PID" 5
  check "window $how: running while unmapped ($alive), the clock drawn once mapped ($shown), ended with its window: status 0 ($EXITED), nothing written ($(cat "$OUT/hidden.log"))" \
    [ "$alive" = yes -a "$shown" = yes -a "$EXITED" = 0 -a ! -s "$OUT/hidden.log" ]
done <<'EOF'
hidden
late
EOF

# The alarm clock on XScreenSaver's window, as the daemon starts a hack: --root, and the window
# in XSCREENSAVER_WINDOW. The view follows the window's size. SIGTERM ends it.
start_window 800 600
XSCREENSAVER_WINDOW=$FOREIGN start_hack xscreensaver --clock 2 --root
check "the alarm clock on XScreenSaver's window is the composed picture" shows_clock xscreensaver 2 "$FOREIGN"
xdotool windowsize "$FOREIGN" 512 384
check "at the window's new size, still the whole clock" wait_picture "$OUT/resized.png" 2 "$FOREIGN"
check "the screenshot is at the new size" [ "$(identify -format %wx%h "$OUT/resized.png")" = 512x384 ]
signalled=$(date +%s%N)
kill -TERM "$PID"
wait_end "$PID" 5
stop_ms=$((($(date +%s%N) - signalled) / 1000000))
echo "SIGTERM to exit: $stop_ms ms"
# NOTE: the goal is 200 ms; on a loaded bench the check only catches a hack that ignores it.
check "SIGTERM ends it with status 0 ($EXITED) within 2 s ($stop_ms ms)" [ "$EXITED" = 0 -a "$stop_ms" -lt 2000 ]
check "no sound server: nothing said about it" [ ! -s "$OUT/xscreensaver.log" ]
kill "$TOOL"

# -keep-proportions on a 16:9 window: the whole clock at 4:3 in the middle, black bars beside it.
kept_proportions() { # <window>
  n=0
  until import -window "$1" "$OUT/kept.png" && convert "$OUT/kept.png" -crop 600x450+100+0 +repage "$OUT/kept-view.png" &&
    clock_matches "$OUT/kept-view.png" 0 any; do
    n=$((n + 1)); [ "$n" -lt 30 ] || return 1
    sleep 0.5
  done
  for bar in 100x450+0+0 100x450+700+0; do
    [ "$(convert "$OUT/kept.png" -crop "$bar" +repage -colorspace gray -format '%[fx:maxima]' info:)" = 0 ] || return 1
  done
}
start_window 800 450
start_hack kept -window-id "$FOREIGN" -keep-proportions
check "-keep-proportions: the clock at 4:3 between black bars" kept_proportions "$FOREIGN"
kill "$PID" "$TOOL"

# The root window, stretched over the whole screen; SIGINT ends it as SIGTERM does.
start_hack root -root -clock 1
check "Westminster on the root window" wait_picture "$OUT/root.png" 1 root
kill -INT "$PID"
wait_end "$PID" 5
check "SIGINT ends it with status 0 ($EXITED)" [ "$EXITED" = 0 ]

# Night mode through the options, Westminster on the root window at 10:08 as above: with the
# quiet time from 10:00 to 11:00, dimmed from its first picture on, to the default 30 % and warm
# at 60 %, each against the picture above (check_dimmed); with the default quiet time (22:00 to
# 07:00) the day's picture, its mean levels the day's. Each row: <name> <brightness> <warm>
# <options after -night-dim>.
while read -r name brightness warm options <&3; do
  # The root window keeps the last run's picture until something is drawn over it.
  xsetroot -solid black
  # shellcheck disable=SC2086
  start_hack "night-$name" -root -clock 1 -night-dim $options
  factors=$(night_factors "$brightness" "$warm")
  check "-night-dim $options: the clock dimmed by $factors" wait_picture "$OUT/night-$name.png" 1 root "$factors"
  kill "$PID"
  wait_end "$PID" 5
  if [ "$brightness" = 100 ]; then
    all=$(night_ratios "$OUT/night-$name.png" "$OUT/root.png" | cut -d' ' -f4)
    check "-night-dim $options: the day's mean level ($all of it)" near "$all" 1 0.005
  else
    check_dimmed "-night-dim $options" "$OUT/night-$name.png" "$OUT/root.png" 1 "$brightness" "$warm" any
  fi
done 3<<'ROWS'
dimmed 30 0 -quiet-from 10:00 -quiet-until 11:00
warm 60 1 -night-brightness 60 -night-warm -quiet-from 10:00 -quiet-until 11:00
day 100 0 -night-brightness 60 -night-warm
ROWS

finish
