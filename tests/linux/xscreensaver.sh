#!/bin/sh
# The installed hack run by the real XScreenSaver daemon, end to end, on a display of two
# monitors side by side (1280x1024 and 1024x768, xrandr monitors on one Xvfb screen), the daemon
# running as a plain user that the script creates (it launches no hack as root), its sounds
# going into the bench's null sink, which is recorded. Checked:
# - `vantrel -register`, run twice as that user, adds one entry to the list in ~/.xscreensaver,
#   keeps the file as it was in ~/.xscreensaver.bak and leaves every other line as it was;
# - on activation the daemon starts the registered hack, one instance on each monitor;
# - at a faked 10:08:30, each of the three clocks, whole on each monitor, is the generator's
#   composed picture of it at that time (as the Windows checks compare it);
# - at a faked 01:00 the Westminster clock's full-hour melody and one strike, and at 14:00 the
#   bird's door, call and last call, heard once although two instances run;
# - unblanking ends both instances within 200 ms of the daemon's SIGTERM, each time once they
#   have drawn, and nothing is heard after; the instances write nothing on standard error (no X
#   error when their windows go);
# - the hack that ran is the one this build's package installed, from the start to the end.
# With VANTREL_UNBLANKS=N (make test leaves it unset), each clock is then blanked and unblanked
# N times more, each time once both instances have drawn and 0 to 1 s later (so that SIGTERM
# finds their frame loops at different points): the times to their end, their least, median and
# greatest, and every one over 200 ms. An instance still running 200 ms after xscreensaver-gfx
# ended has what it was doing written to $OUT/late-*.txt (each thread's state, wait channel,
# system call and kernel stack; a backtrace of every thread when it still runs a second after).
# VANTREL_XS_USER names the daemon's user (vantrel-e2e), for a run beside another tree's.
# usage: xscreensaver.sh <linux build dir>
[ "$(id -u)" -eq 0 ] || { echo "xscreensaver.sh: not root, so no user can be made for the daemon; skipped"; exit 77; }
VANTREL_NO_WINE=1 VANTREL_MONITORS="1280x1024 1024x768"
export VANTREL_NO_WINE VANTREL_MONITORS
. "$(dirname "$0")/../e2e/lib/e2e.sh"
HACK=/usr/libexec/xscreensaver/vantrel
OUT="$BUILD/e2e-xscreensaver"
rm -rf "$OUT"
mkdir -p "$OUT"
[ -x "$HACK" ] || { echo "FAIL: $HACK is not installed" >&2; exit 1; }
# NOTE: the machine has one $HACK, and the tests of another tree on it install their own over it.
dpkg-deb -x "$(ls -t "$BUILD"/vantrel_*_amd64.deb | head -n 1)" "$OUT/package"
this_build() { cmp -s "$OUT/package$HACK" "$HACK"; }
. "$(dirname "$0")/../e2e/lib/sound_runs.sh"
. "$(dirname "$0")/../e2e/lib/chimes.sh"
. "$(dirname "$0")/../e2e/lib/session_user.sh"
e2e_bench "$OUT"
MONITORS="1280x1024+0+0 1024x768+1280+0"
STARTED=$(date +%s)
elapsed() { echo "e2e: $1 done, $(($(date +%s) - STARTED)) s from the start"; } # <what>

# The daemon's user, its home and the sound server's second socket in a folder it may enter;
# all removed when the script ends.
session_user "${VANTREL_XS_USER:-vantrel-e2e}" vantrel-xscreensaver
XS_USER=$SESSION_USER
XS_HOME=$SHARE/home
as_user() { runuser -u "$XS_USER" -- env HOME="$XS_HOME" DISPLAY="$DISPLAY" PULSE_SERVER="unix:$SHARE/pulse.sock" "$@"; }
xs_command() { as_user xscreensaver-command "$@" >/dev/null 2>&1; }
keep_sink_running

# The user's settings: the daemon blanks only when told, with no lock, fade or cycling; its
# list has another hack and each clock at the faked time (the list's 2nd to 4th); -register
# adds the plain entry (5th).
FAKE_TIME_FILE=$SHARE/faked
fake_now "2026-03-03 10:08:22"
faked_hack="env LD_PRELOAD=$FAKETIME_LIB FAKETIME_TIMESTAMP_FILE=$FAKE_TIME_FILE FAKETIME_CACHE_DURATION=1 NO_FAKE_STAT=1 DONT_FAKE_MONOTONIC=1 vantrel --root"
cat >"$XS_HOME/.xscreensaver" <<END
# XScreenSaver Preferences File
timeout:	1:00:00
cycle:		0:00:00
lock:		False
fade:		False
unfade:		False
splash:		False
mode:		one
selected:	0
dpmsEnabled:	False

programs:								      \\
				deco --root				    \\n\\
  GL: 				$faked_hack				    \\n\\
  GL: 				$faked_hack --clock 1				    \\n\\
  GL: 				$faked_hack --clock 2				    \\n

pointerHysteresis:	10
END
chown "$XS_USER:" "$XS_HOME/.xscreensaver"
cp "$XS_HOME/.xscreensaver" "$OUT/xscreensaver.before"

# -register twice: one entry added, the rest byte for byte, the first state kept as .bak.
register() { as_user timeout 10 "$HACK" -register >>"$OUT/register.log" 2>&1; }
check "-register: status 0" register
cp "$XS_HOME/.xscreensaver" "$OUT/xscreensaver.once"
check "-register again: status 0" register
diff "$OUT/xscreensaver.before" "$XS_HOME/.xscreensaver" || true
# The file without the entry, and without the line continuation that the entry before it gained
# when the entry went last, is the file as it was.
without_entry() {
  awk '{ line[++n] = $0 } /^[ \t]*GL:[ \t]*vantrel --root/ { at = n }
       END { for (i = 1; i <= n; i++) {
               if (i == at) continue
               if (i == at - 1 && line[at] !~ /\\$/) sub(/\\$/, "", line[i])
               print line[i] } }' "$1"
}
check "-register twice: one entry added, naming vantrel --root" \
  [ "$(grep -c 'vantrel --root' "$XS_HOME/.xscreensaver")" -eq "$(($(grep -c 'vantrel --root' "$OUT/xscreensaver.before") + 1))" ]
without_entry "$XS_HOME/.xscreensaver" >"$OUT/xscreensaver.without"
check "-register twice: every other line as it was" cmp -s "$OUT/xscreensaver.before" "$OUT/xscreensaver.without"
check "-register twice: the second run changed nothing" cmp -s "$OUT/xscreensaver.once" "$XS_HOME/.xscreensaver"
check "-register: the file as it was is kept in .xscreensaver.bak" cmp -s "$OUT/xscreensaver.before" "$XS_HOME/.xscreensaver.bak"
elapsed "-register"
check "the installed hack is this build's" this_build

as_user xscreensaver -no-splash -verbose >"$OUT/daemon.log" 2>&1 &
e2e_track $!
n=0
until xs_command -time; do
  n=$((n + 1))
  [ "$n" -lt 150 ] || { echo "FAIL: the daemon did not answer within 15 s" >&2; exit 1; }
  sleep 0.1
done

# The running instances of <program> that the daemon started.
instances() { # <program>
  for pid in $(pgrep -u "$XS_USER" -x "$1"); do ! running "$pid" || printf '%s ' "$pid"; done
}
# Runs the list's <n>th entry on every monitor and waits up to 20 s for <count> instances of
# <program>.
blank() { # <n> <program> <count>
  xs_command -select "$1"
  n=0
  until [ "$(instances "$2" | wc -w)" -ge "$3" ]; do
    n=$((n + 1))
    [ "$n" -lt 200 ] || return 1
    sleep 0.1
  done
}
# Unblanks and waits up to 5 s for every instance of <program> to end. The daemon's helper
# xscreensaver-gfx, which runs the instances, sends them SIGTERM and then exits itself: sets
# GONE_MS to the time from its end to the last instance's (negative when they ended first),
# and GONE_BYTES to the recording's size then, when one runs.
# NOTE: an instance whose parent has gone stays a zombie until the system reaps it, which may
# take a while in a container: it counts as ended.
# The state is read with the shell's own read, so that the watch, which runs ahead of the
# instances, leaves them the cores.
running() { # <pid>
  { read -r _ _ state _ <"/proc/$1/stat"; } 2>/dev/null || return 1
  [ "$state" != Z ] && [ "$state" != X ]
}
# What the instances in <pids> that still run are doing, into $OUT/late-<n>-<when>.txt.
LATE=0
late_look() { # <when> <pids...>
  when=$1; shift
  for pid in "$@"; do
    running "$pid" || continue
    for task in /proc/"$pid"/task/*; do
      echo "== $pid/${task##*/} $(cat "$task/comm" 2>/dev/null)" \
        "state $(awk '{ sub(/^.*\) /, ""); print $1 }' "$task/stat" 2>/dev/null)" \
        "wchan $(cat "$task/wchan" 2>/dev/null)"
      echo "syscall: $(cat "$task/syscall" 2>/dev/null)"
      cat "$task/stack" 2>/dev/null
    done
    [ "$when" = 200ms ] || timeout 20 gdb -p "$pid" -batch -ex 'thread apply all bt' 2>&1
  done >>"$OUT/late-$LATE-$when.txt"
}
unblank() { # <program>
  pids=$(instances "$1")
  LATE=$((LATE + 1)) looked=
  # NOTE: pgrep -x sees only a name's first 15 characters.
  gfx=$(pgrep -u "$XS_USER" -f xscreensaver-gfx | tr '\n' ' ')
  [ -n "$gfx" ] || { echo "xscreensaver-gfx is not running"; return 1; }
  xs_command -deactivate &
  command=$!
  n=0 gfx_end= last_end=
  while [ "$n" -lt 1000 ]; do
    now=$(date +%s%N)
    alive=0
    for pid in $pids; do running "$pid" && alive=1; done
    [ "$alive" = 1 ] || last_end=${last_end:-$now}
    for pid in $gfx; do running "$pid" || gfx_end=${gfx_end:-$now}; done
    [ -z "$last_end" ] || [ -z "$gfx_end" ] || break
    if [ -n "$gfx_end" ]; then
      late=$(((now - gfx_end) / 1000000))
      if [ "$late" -gt 200 ] && [ -z "$looked" ]; then
        looked=200ms
        # NOTE: beside the watch, so that its time to the instances' end stays right.
        # shellcheck disable=SC2086
        late_look 200ms $pids &
      elif [ "$late" -gt 1000 ] && [ "$looked" = 200ms ]; then
        looked=1s
        # shellcheck disable=SC2086
        late_look 1s $pids &
      fi
    fi
    n=$((n + 1))
    sleep 0.002
  done
  GONE_BYTES=$(stat -c %s "${REC_FILE:-/dev/null}" 2>/dev/null || echo 0)
  GONE_MS=$(((${last_end:-$now} - ${gfx_end:-$now}) / 1000000))
  wait "$command" || true
  for pid in $pids; do ! running "$pid" || return 1; done
}
# Both instances of <name>'s unblanking (its GONE_MS in $OUT/<name>.gone-ms) ended within 200 ms.
ended_soon() { # <name>
  gone=$(cat "$OUT/$1.gone-ms")
  echo "$1: the last instance ended $gone ms after xscreensaver-gfx, which sent them SIGTERM"
  [ "$gone" -lt 200 ]
}
# A screenshot of the display, cut into <name>-0.png and <name>-1.png, one a monitor.
monitor_shots() { # <name>
  import -window root "$OUT/$1.png" || return 1
  i=0
  for m in $MONITORS; do
    convert "$OUT/$1.png" -crop "$m" +repage "$OUT/$1-$i.png" || return 1
    i=$((i + 1))
  done
}
# Both monitors show <clock> whole, at 10:08:30 (clock_matches).
both_show() { # <name> <clock>
  clock_matches "$OUT/$1-0.png" "$2" && clock_matches "$OUT/$1-1.png" "$2"
}
# Takes screenshots until both monitors show <clock>'s still parts (clock_matches, any time),
# for up to 30 s: on a loaded machine the instances' first frames may take that long. Each
# monitor is taken at the design's size, which keeps each look short.
wait_both() { # <clock>
  deadline=$(($(date +%s) + 30))
  until monitor_looks "$1"; do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.2
  done
}
monitor_looks() { # <clock>
  for m in $MONITORS; do
    import -window root -crop "$m" +repage -resize '640x480!' "$OUT/look.miff" &&
      clock_matches "$OUT/look.miff" "$1" any >/dev/null || return 1
  done
}

# The registered entry: one instance on each monitor (what they draw is checked below, with the
# entries at a faked time).
check "the daemon starts the registered hack, once on each monitor" blank 5 vantrel 2
check "two instances, one a monitor" [ "$(instances vantrel | wc -w)" -eq 2 ]
check "unblanking ends both" unblank vantrel
echo "the registered entry, unblanked as it started: the last instance ended $GONE_MS ms after xscreensaver-gfx"
elapsed "the registered entry"

# Each clock at a faked 10:08:30 on both monitors, against its composed picture. How long the
# instances take to draw varies with the machine's load, so the faked clock is set back to a
# few seconds before that time once they have drawn (they read it again once a second).
for clock in 0 1 2; do
  fake_now "2026-03-03 10:08:00"
  blank $((clock + 2)) vantrel 2 || fail "clock $clock: not started on both monitors"
  wait_both "$clock" || true
  fake_now "2026-03-03 10:08:27"
  until_faked "2026-03-03 10:08:30"
  monitor_shots "clock$clock"
  check "clock $clock at 10:08:30 on both monitors is the composed picture" both_show "clock$clock" "$clock"
  unblank vantrel || fail "clock $clock: still running 5 s after unblanking"
  echo "$GONE_MS" >"$OUT/clock$clock.gone-ms"
  check "unblanking clock $clock once drawn: both end soon" ended_soon "clock$clock"
  elapsed "clock $clock's picture"
done

# The soak: each clock blanked and unblanked VANTREL_UNBLANKS times. An unblanking counts only
# when the installed hack was this build's before the blank and still is after the unblanking;
# while another tree's is installed (or none) the soak waits, for up to 10 minutes in all.
pause() { awk -v s="$(od -An -N2 -tu2 /dev/urandom)" 'BEGIN { printf "%.3f\n", s / 65535 }'; }
unblanks() { # <clock>
  : >"$OUT/unblanks$1.ms"
  i=0 waited=0
  while [ "$i" -lt "$VANTREL_UNBLANKS" ]; do
    if ! this_build; then
      [ "$waited" -lt 600 ] || { fail "clock $1: the installed hack not this build's for 10 minutes"; break; }
      [ "$waited" -gt 0 ] || echo "clock $1: the installed hack is not this build's; waiting"
      waited=$((waited + 1))
      sleep 1
      continue
    fi
    i=$((i + 1))
    fake_now "2026-03-03 10:08:00"
    blank $(($1 + 2)) vantrel 2 || { fail "clock $1, unblanking $i: not started on both monitors"; continue; }
    wait_both "$1" || echo "clock $1, unblanking $i: not both drawn within 30 s"
    sleep "$(pause)"
    if unblank vantrel && ! this_build; then
      echo "clock $1, unblanking $i: the installed hack changed meanwhile; not counted"
      i=$((i - 1))
    elif [ -z "$(instances vantrel)" ]; then
      echo "$GONE_MS" >>"$OUT/unblanks$1.ms"
      [ "$GONE_MS" -lt 200 ] || echo "clock $1, unblanking $i: ended $GONE_MS ms after xscreensaver-gfx (late-$LATE-*.txt)"
    else
      echo "still" >>"$OUT/unblanks$1.ms"
      echo "clock $1, unblanking $i: still running 5 s after unblanking (late-$LATE-*.txt)"
      # shellcheck disable=SC2046
      kill -KILL $(instances vantrel) 2>/dev/null || true
    fi
  done
  sort -n "$OUT/unblanks$1.ms" | awk -v c="$1" '
    $1 == "still" { still++; next }
    { v[++n] = $1; if ($1 >= 200) over++ }
    END { printf "clock %s: %d unblankings, ms from xscreensaver-gfx'"'"'s end to the last instance'"'"'s: least %d, median %d, greatest %d; %d over 200 ms, %d still running\n",
                 c, n + still, v[1], n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2, v[n], over, still }'
  awk '!($1 < 200) { exit 1 }' "$OUT/unblanks$1.ms"
}
if [ "${VANTREL_UNBLANKS:-0}" -gt 0 ]; then
  for clock in 0 1 2; do
    check "clock $clock: $VANTREL_UNBLANKS unblankings, each ended within 200 ms" unblanks "$clock"
    elapsed "clock $clock's unblankings"
  done
  check "the installed hack is still this build's after the unblankings" this_build
fi

# One recorded run: the list's <n>th entry blanked at the faked <time> for <seconds>, then
# unblanked. Sets the run's GONE_MS and its recording's silence after the end.
run() { # <name> <time> <n> <seconds>
  remember_run "$@"
  fake_now "$2"
  record_start "$OUT/$1.wav"
  blank "$3" vantrel 2 || { fail "$1: not started on both monitors"; record_stop; return 0; }
  until_faked "$(date -d "$2 $4 seconds" '+%Y-%m-%d %H:%M:%S')" || true
  unblank vantrel || fail "$1: still running 5 s after unblanking"
  echo "$GONE_MS" >"$OUT/$1.gone-ms"
  echo "$GONE_BYTES" >"$OUT/$1.gone-bytes"
  record_stop
}
rerun() { run "$1" "$(sed -n 1p "$OUT/$1.run")" "$(sed -n 2p "$OUT/$1.run")" "$(sed -n 3p "$OUT/$1.run")"; }
remember_run() { printf '%s\n%s\n%s\n' "$2" "$3" "$4" >"$OUT/$1.run"; }
# Nothing heard from 0.15 s after the instances ended to the recording's end.
silent_after_end() { # <name>
  from=$(awk -v b="$(cat "$OUT/$1.gone-bytes")" 'BEGIN { printf "%.3f", (b - 44) / 176400 + 0.15 }')
  peak=$(sox "$OUT/$1.wav" -n trim "$from" stat 2>&1 | awk '/^Maximum amplitude/ { print $3 }')
  echo "$1: the loudest sample from $from s on is $peak"
  awk -v p="$peak" 'BEGIN { exit !(p != "" && p < 0.001) }'
}
# The loudness of <seconds> of a run's recording from <from> against the same length of a
# sound, as a ratio of RMS levels: 1 when one instance plays it, some 1.4 to 2 when both do (a
# long stretch, as the instances may start the sound up to a second apart).
level_ratio() { # <name> <from> <sound> <seconds>
  heard=$(sox "$OUT/$1.wav" -n trim "$2" "$4" stat 2>&1 | awk '/^RMS +amplitude/ { print $3 }')
  played=$(sox "$3" -n trim 0 "$4" stat 2>&1 | awk '/^RMS +amplitude/ { print $3 }')
  awk -v h="$heard" -v p="$played" 'BEGIN { printf "%.2f\n", h / p }'
}
heard_once() { # <name> <from> <sound> <seconds>
  ratio=$(level_ratio "$@")
  echo "$1: heard at $ratio times the sound's own level"
  awk -v r="$ratio" 'BEGIN { exit !(r > 0.8 && r < 1.2) }'
}

# Westminster from 00:59:55 (the instances tick within a second or two of blanking): ticks, the
# full-hour melody and one strike, ticks again; unblanked while ticking.
run westminster "2026-03-03 00:59:55" 3 $((5 + 16 + 4 + 2))
ticks westminster
check_retake "01:00: the full-hour melody and one strike, no tick during them, ticks after" \
  "rerun westminster; ticks westminster" chime_heard westminster hour 15.86 1
melody_at=$(awk '{ print $1; exit }' "$OUT/westminster.opening" 2>/dev/null || true)
check "01:00: the melody is heard once, not once per monitor" heard_once westminster "${melody_at:-0}" "$SOUNDS/139.wav" 10
check "unblanking while the Westminster clock ticks: both end soon" ended_soon westminster
check "nothing is heard after the Westminster clock ended" silent_after_end westminster
elapsed "the Westminster clock's sounds"

# The bird clock from 13:59:55: ticks, the door, one call and the last call (some 2.5 s from
# 14:00), ticks again.
run bird "2026-03-03 13:59:55" 2 10
scan "$OUT/bird.wav" >"$OUT/bird.txt"
cat "$OUT/bird.txt"
check_retake "14:00: the door, one call and the last call, ticks after" \
  "rerun bird; scan \"\$OUT/bird.wav\" >\"\$OUT/bird.txt\"" shape_is bird 'k?dclk'
check "unblanking while the bird clock ticks: both end soon" ended_soon bird
check "nothing is heard after the bird clock ended" silent_after_end bird
elapsed "the bird clock's sounds"

# Standard error of the instances is the daemon's: they wrote nothing there, nor died of an X
# error when their windows went at unblanking.
grep -E '^(X Error|vantrel)' "$OUT/daemon.log" >"$OUT/hack-errors" || true
check "the instances wrote no error ($(wc -l <"$OUT/hack-errors") line(s), in $OUT/hack-errors)" [ ! -s "$OUT/hack-errors" ]
check "the installed hack is still this build's" this_build

finish
