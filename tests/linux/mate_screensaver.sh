#!/bin/sh
# The installed hack run by Debian's MATE screen saver (mate-screensaver), end to end, in a MATE
# session of the script's own: a plain user that the script creates, its own session bus, its
# settings in a dconf database of its own, its sounds going into the bench's null sink, which is
# recorded. Checked:
# - Vantrel, chosen in the screen saver's settings by the id of the .desktop file the package
#   installs (mode single, lock off), is started on activation, as that file says, on the screen
#   saver's own full-screen window;
# - at a faked 10:08:30 the bird clock (the hack's default) is the generator's composed picture;
# - at a faked 14:00 the bird's door, call and last call are heard;
# - mate-screensaver-command --deactivate, and a key, end the hack within 200 ms, the key with no
#   unlock dialog; the hack writes no error;
# - the program and .desktop file that ran are the ones this build's package installs.
# usage: mate_screensaver.sh <linux build dir>
# NOTE: mate-screensaver hands its hacks only DISPLAY, HOME, PATH, LANG, LANGUAGE, XAUTHORITY and
# its bus's address besides XSCREENSAVER_WINDOW: no LD_PRELOAD for libfaketime, no PULSE_SERVER
# and no XDG_RUNTIME_DIR. So the faked clock comes from a wrapper that stands for the installed
# hack in a mount namespace of the screen saver's own (nothing on the machine changes), and the
# sound server listens where a desktop session's does, in the user's /run/user/<uid>, which the
# hack finds by itself.
[ "$(id -u)" -eq 0 ] || { echo "mate_screensaver.sh: not root, so no user can be made for the session; skipped"; exit 77; }
VANTREL_NO_WINE=1
export VANTREL_NO_WINE
. "$(dirname "$0")/../e2e/lib/e2e.sh"
HACK=/usr/libexec/xscreensaver/vantrel
OUT="$BUILD/e2e-mate-screensaver"
rm -rf "$OUT"
mkdir -p "$OUT"
[ -x "$HACK" ] || { echo "FAIL: $HACK is not installed" >&2; exit 1; }
command -v mate-screensaver >/dev/null || { echo "FAIL: mate-screensaver is not installed (tools/deps.sh bench)" >&2; exit 1; }
# NOTE: the machine has one $HACK, and the tests of another tree on it install their own over it.
dpkg-deb -x "$(ls -t "$BUILD"/vantrel_*_amd64.deb | head -n 1)" "$OUT/package"
. "$(dirname "$0")/../e2e/lib/sound_runs.sh"
. "$(dirname "$0")/../e2e/lib/session_user.sh"
e2e_bench "$OUT"
STARTED=$(date +%s)
elapsed() { echo "e2e: $1 done, $(($(date +%s) - STARTED)) s from the start"; } # <what>

# The screen saver picks its savers by the ids of the .desktop files under
# applications/screensavers/: "screensavers-<file's name>".
SAVERS=/usr/share/applications/screensavers
DESKTOP=$(cd "$OUT/package$SAVERS" 2>/dev/null && ls -- *.desktop || true)
[ "$(echo "$DESKTOP" | wc -w)" -eq 1 ] || { echo "FAIL: the package has no one .desktop file in $SAVERS: $DESKTOP" >&2; exit 1; }
[ -f "$SAVERS/$DESKTOP" ] || { echo "FAIL: $SAVERS/$DESKTOP is not installed" >&2; exit 1; }
THEME=screensavers-${DESKTOP%.desktop}

# The session's user, its home, settings and runtime folder, and its bus, which starts no
# service but dconf's: the screen saver is started here, not by the bus.
# NOTE: one user a build tree, so that another tree's run beside this one keeps its own.
session_user "vantrel-mate-$(echo "$BUILD" | md5sum | cut -c 1-8)" vantrel-mate
MS_USER=$SESSION_USER
mkdir -p "$SHARE/home/.config" "$SHARE/config" "$SHARE/services"
mkdir -m 700 "$SHARE/run"
chown -R "$MS_USER:" "$SHARE/home/.config" "$SHARE/config" "$SHARE/run"
# The session's runtime folder, as a login makes it, with the bench's sound server in it.
SESSION_RUN=/run/user/$(id -u "$MS_USER")
rm -rf "$SESSION_RUN"
mkdir -p /run/user
mkdir -m 700 "$SESSION_RUN" "$SESSION_RUN/pulse"
chown -R "$MS_USER:" "$SESSION_RUN"
trap 'rm -rf "$SESSION_RUN"; session_user_cleanup' EXIT
pactl load-module module-native-protocol-unix auth-anonymous=1 socket="$SESSION_RUN/pulse/native" >/dev/null
ln -s /usr/share/dbus-1/services/ca.desrt.dconf.service "$SHARE/services/"
cat >"$SHARE/bus.conf" <<END
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$SHARE/run</listen>
  <servicedir>$SHARE/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
END
# The command words that run a command as the session's user in its environment (no blanks in
# any of them).
AS_USER="setpriv --reuid=$MS_USER --regid=$MS_USER --init-groups env -i DISPLAY=$DISPLAY HOME=$SHARE/home
  PATH=/usr/bin:/bin LANG=C.UTF-8 XDG_CURRENT_DESKTOP=MATE XDG_CONFIG_HOME=$SHARE/config XDG_RUNTIME_DIR=$SHARE/run"
# shellcheck disable=SC2086
in_session() { $AS_USER "$@"; } # <command...>
# Waits up to 15 s for <file> to hold a line, and prints it.
first_line() { # <file>
  n=0
  until [ -s "$1" ]; do
    n=$((n + 1))
    [ "$n" -lt 150 ] || return 1
    sleep 0.1
  done
  head -n 1 "$1"
}
in_session dbus-daemon --config-file="$SHARE/bus.conf" --fork --print-address=3 --print-pid=4 \
  3>"$SHARE/bus" 4>"$SHARE/bus.pid"
bus=$(first_line "$SHARE/bus") || { echo "FAIL: the session bus did not start" >&2; exit 1; }
AS_USER="$AS_USER DBUS_SESSION_BUS_ADDRESS=$bus"
msc() { in_session mate-screensaver-command "$@"; }

# Vantrel chosen as the preferences dialog chooses a single saver, with no lock; no idle
# activation, only the script's.
while read -r key value; do
  in_session gsettings set org.mate.screensaver "$key" "$value"
done <<END
mode single
themes ['$THEME']
lock-enabled false
idle-activation-enabled false
END
chosen() { [ "$(in_session gsettings get org.mate.screensaver themes)" = "['$THEME']" ]; }
check "Vantrel chosen in the screen saver's settings ($THEME)" chosen

# The screen saver runs in a mount namespace of its own, where the installed program and .desktop
# file are held as they were when it started (another tree's tests may install their package
# meanwhile), and where the hack's folder holds, under its name, a wrapper that notes how it was
# started and runs the held program on the faked clock. The namespace, and its mounts, go with
# its last process.
FAKE_TIME_FILE=$SHARE/faked
fake_now "2026-03-03 10:08:22"
mkdir "$SHARE/held" "$SHARE/libexec" "$SHARE/savers"
: >"$SHARE/held/vantrel"
: >"$SHARE/savers/$DESKTOP"
cat >"$SHARE/libexec/vantrel" <<END
#!/bin/sh
printf '%s\n' "\$*" "\$XSCREENSAVER_WINDOW" >"$SHARE/run/started"
exec env LD_PRELOAD=$FAKETIME_LIB FAKETIME_TIMESTAMP_FILE=$FAKE_TIME_FILE FAKETIME_CACHE_DURATION=1 NO_FAKE_STAT=1 \\
  DONT_FAKE_MONOTONIC=1 "$SHARE/held/vantrel" "\$@"
END
chmod 755 "$SHARE/libexec/vantrel"
cat >"$SHARE/enter" <<END
set -e
mount --bind "$HACK" "$SHARE/held/vantrel"
mount --bind "$SAVERS/$DESKTOP" "$SHARE/savers/$DESKTOP"
mount --rbind "$SHARE/libexec" "$(dirname "$HACK")"
mount --rbind "$SHARE/savers" "$SAVERS"
echo \$\$ >"$SHARE/daemon.pid"
exec "\$@"
END
# shellcheck disable=SC2086
unshare -m --propagation private sh "$SHARE/enter" $AS_USER mate-screensaver --no-daemon --debug >"$OUT/daemon.log" 2>&1 &
MS=$(first_line "$SHARE/daemon.pid") || { echo "FAIL: mate-screensaver did not start:" >&2; cat "$OUT/daemon.log" >&2; exit 1; }
# The screen saver holds its name on the bus once it listens.
n=0
until in_session dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.NameHasOwner string:org.mate.ScreenSaver 2>/dev/null | grep -q 'boolean true'; do
  n=$((n + 1))
  [ "$n" -lt 150 ] || { echo "FAIL: mate-screensaver did not come up within 15 s" >&2; exit 1; }
  kill -0 "$MS" 2>/dev/null || { echo "FAIL: mate-screensaver ended:" >&2; tail -n 20 "$OUT/daemon.log" >&2; exit 1; }
  sleep 0.1
done
elapsed "the session"
# What the screen saver's namespace holds is what this build's package installs.
held_as_built() {
  cmp -s "$OUT/package$HACK" "/proc/$MS/root$SHARE/held/vantrel" &&
    cmp -s "$OUT/package$SAVERS/$DESKTOP" "/proc/$MS/root$SAVERS/$DESKTOP"
}
check "the installed program and .desktop file the screen saver sees are this build's" held_as_built

# The process state is read with the shell's own read, so that the watch leaves the cores to the
# hack. A zombie counts as ended.
running() { # <pid>
  { read -r _ _ state _ <"/proc/$1/stat"; } 2>/dev/null || return 1
  [ "$state" != Z ] && [ "$state" != X ]
}
# Activates the screen saver and waits up to 20 s for the installed program to run under it (its
# wrapper done); sets PID.
activate() {
  rm -f "$SHARE/run/started"
  msc --activate >/dev/null || return 1
  n=0
  until PID=$(pgrep -P "$MS" -x vantrel) && [ "$(readlink "/proc/$PID/exe")" = "$SHARE/held/vantrel" ]; do
    n=$((n + 1))
    [ "$n" -lt 200 ] || return 1
    sleep 0.1
  done
}
# Started as the package's .desktop file says, with the screen saver's full-screen window, shown.
on_its_window() {
  echo "started with: $(tr '\n' ' ' <"$SHARE/run/started")"
  [ "$(sed -n 1p "$SHARE/run/started")" = --root ] || return 1
  xwininfo -id "$(sed -n 2p "$SHARE/run/started")" >"$OUT/window.txt" || return 1
  grep -q 'Map State: IsViewable' "$OUT/window.txt" && grep -q 'geometry 1024x768+0+0' "$OUT/window.txt"
}
# Deactivates, with mate-screensaver-command or, as a user would, with a key, and waits up to
# 5 s for the hack to end; sets GONE_MS, from the command's or the key's start, and GONE_BY.
deactivate() { # command | key
  from=$(date +%s%N)
  GONE_MS=none
  GONE_BY="mate-screensaver-command --deactivate"
  if [ "$1" = key ]; then GONE_BY="a key"; xdotool key a & else msc --deactivate >/dev/null & fi
  command=$!
  n=0
  while running "$PID"; do
    n=$((n + 1))
    [ "$n" -lt 2500 ] || { wait "$command" || true; return 1; }
    sleep 0.002
  done
  GONE_MS=$((($(date +%s%N) - from) / 1000000))
  wait "$command" || true
}
# Inactive within 2 s of deactivation, with no lock: no unlock dialog among the screen saver's
# children.
inactive() {
  n=0
  until msc --query | grep -q 'is inactive' && ! pgrep -P "$MS" -f mate-screensaver-dialog >/dev/null; do
    n=$((n + 1))
    [ "$n" -lt 20 ] || return 1
    sleep 0.1
  done
}
ended_soon() {
  [ "$GONE_MS" != none ] || { echo "the hack still ran 5 s after $GONE_BY"; return 1; }
  echo "the hack ended $GONE_MS ms after $GONE_BY started"
  [ "$GONE_MS" -lt 200 ]
}

# The bird clock (the hack's default) at a faked 10:08:30 against its composed picture. How long
# the hack takes to draw varies with the machine's load, so the faked clock is set back to a few
# seconds before that time once it has drawn (it reads it again once a second).
if activate; then pass "activation starts the installed hack"; else fail "activation starts the installed hack"; finish; fi
check "the program that runs is this build's" cmp -s "$OUT/package$HACK" "/proc/$PID/exe"
check "started by the package's .desktop file, on the screen saver's window" on_its_window
wait_picture "$OUT/up.png" 0 || true
fake_now "2026-03-03 10:08:27"
until_faked "2026-03-03 10:08:30" || true
import -window root "$OUT/clock.png"
check "the bird clock at 10:08:30 is the composed picture" clock_matches "$OUT/clock.png" 0
check "mate-screensaver-command --deactivate ends the hack" deactivate command
check "mate-screensaver-command --deactivate once drawn: the hack ends soon" ended_soon
check "deactivated" inactive
elapsed "the clock's picture"

# The bird clock from 13:59:55: ticks, the door, one call and the last call (some 2.5 s from
# 14:00), ticks again; then a key, as a user would press one, while it ticks: with the lock off
# it ends the screen saver, and the hack, at once.
keep_sink_running
run() { # <name> <time> <seconds>
  remember_run "$@"
  fake_now "$2"
  record_start "$OUT/$1.wav"
  if activate; then
    until_faked "$(date -d "$2 $3 seconds" '+%Y-%m-%d %H:%M:%S')" || true
    deactivate key || fail "$1: still running 5 s after a key"
  else
    fail "$1: not started"
  fi
  record_stop
  scan "$OUT/$1.wav" >"$OUT/$1.txt"
  cat "$OUT/$1.txt"
}
run bird "2026-03-03 13:59:55" 10
check_retake "14:00: the door, one call and the last call, ticks after" "rerun bird" shape_is bird 'k?dclk'
check "a key while it ticks: the hack ends soon" ended_soon
check "a key deactivated it, with no unlock dialog" inactive
elapsed "the bird clock's sounds"

# The hack's standard error is the screen saver's: it wrote nothing there, nor died of an X
# error when the window went.
grep -E '^(X Error|vantrel)' "$OUT/daemon.log" >"$OUT/hack-errors" || true
check "the hack wrote no error ($(wc -l <"$OUT/hack-errors") line(s), in $OUT/hack-errors)" [ ! -s "$OUT/hack-errors" ]

finish
