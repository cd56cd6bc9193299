# Starts and stops what the Windows tests need: Xvfb with GLX (and one without it, for the
# OpenGL failure paths), a PulseAudio daemon with a null sink named "nul" whose monitor can be
# recorded, and a persistent wine server on a private prefix inside the build tree.
# Source it, then: bench_start <windows build dir>; ...; bench_stop.
# Each run has its own display numbers and runtime directory, so two runs do not collide; a
# prefix that does not exist yet is copied from VANTREL_PREFIX_TEMPLATE when set (bench_template).
# Options, in the environment: VANTREL_SCREEN the screen's size (1024x768x24);
# VANTREL_MONITORS monitors side by side instead, e.g. "1280x1024 *1024x768 800x600" (a "*"
# marks the primary one, else the first is), seen by Wine through Xinerama; VANTREL_NO_SOUND=1
# no sound server at all; VANTREL_NO_WINE=1 the display and the sound server only.

WINE=/usr/lib/wine/wine64
# NOTE: Debian's wine64 package puts no wineserver on the PATH; only the wine package would.
WINESERVER=/usr/lib/wine/wineserver64

bench_start_xvfb() { # <name> <screen> [Xvfb options...]: exports the display number in BENCH_<name>
  name=$1; screen=$2; shift 2
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" 3>"$BENCH_DIR/$name.display" \
    >"$BENCH_DIR/$name.log" 2>&1 &
  echo $! >>"$BENCH_DIR/pids"
  for _ in $(seq 100); do
    [ -s "$BENCH_DIR/$name.display" ] && break
    sleep 0.1
  done
  [ -s "$BENCH_DIR/$name.display" ] || { echo "bench: Xvfb did not start" >&2; return 1; }
  eval "BENCH_$name=:$(cat "$BENCH_DIR/$name.display")"
  # NOTE: with no window manager, Wine waits two seconds for one whenever it hides or destroys
  # a window; wm_state (tests/tools/wm_state.cpp, built by make native, which make test builds)
  # answers at once.
  if [ -x "$BENCH_WM_STATE" ]; then
    DISPLAY=:$(cat "$BENCH_DIR/$name.display") "$BENCH_WM_STATE" </dev/null >/dev/null 2>&1 &
    echo $! >>"$BENCH_DIR/pids"
  fi
}

# The screen that holds the monitors of VANTREL_MONITORS side by side, tops aligned.
bench_monitors_screen() {
  echo "$VANTREL_MONITORS" | tr ' ' '\n' | tr -d '*' |
    awk -Fx 'NF { w += $1; if ($2 > h) h = $2 } END { print w "x" h "x24" }'
}

# Declares the monitors on the main display (RandR monitors, which the server's Xinerama
# reports); the first takes the display's output, so that it is not also a monitor of its own.
bench_set_monitors() {
  x=0; n=0
  for m in $VANTREL_MONITORS; do
    size=${m#\*}; w=${size%x*}; h=${size#*x}
    name=M$n
    [ "$m" = "$size" ] || name="*M$n"
    outputs=none
    [ $n -eq 0 ] && outputs=screen
    DISPLAY=$BENCH_main xrandr --setmonitor "$name" "$w/$((w * 254 / 960))x$h/$((h * 254 / 960))+$x+0" $outputs \
      >/dev/null || { echo "bench: monitor $m could not be set" >&2; return 1; }
    x=$((x + w)); n=$((n + 1))
  done
}

bench_new_prefix() { # a new prefix at $WINEPREFIX, its server gone
  # NOTE: wineboot's status says little: it has ended with 53 on a prefix it made whole, and the
  # callers run under set -e. The prefix is made when its registry is there; else once more.
  "$WINE" wineboot -i </dev/null >/dev/null 2>&1 || true
  [ -f "$WINEPREFIX/system.reg" ] || "$WINE" wineboot -i </dev/null >/dev/null 2>&1 || true
  # NOTE: the server that wineboot started is not persistent and would exit a few seconds into
  # the tests; a persistent one started then would find it running and do nothing, and a
  # program starting just as it exits fails at once. Let it go first.
  "$WINESERVER" -w >/dev/null 2>&1 || true
}

# A copy of a prefix. Its system32 (600 MB of Wine's DLLs, which Wine only reads) is made of
# hard links to the template's files; what a program installs there is a file of the copy's own.
bench_copy_prefix() { # <template> <new prefix>
  mkdir -p "$2"
  tar -C "$1" --exclude=./drive_c/windows/system32 -cf - . | tar -C "$2" -xf -
  cp -al "$1/drive_c/windows/system32" "$2/drive_c/windows/"
}

# Makes <dir> a new Wine prefix, once, and exports it as VANTREL_PREFIX_TEMPLATE: every bench
# started after it copies this prefix (a second or two) instead of making its own (ten or more).
# No program runs in it, so every copy starts the same.
bench_template() { # <dir>
  template=$(mkdir -p "$(dirname "$1")" && cd "$(dirname "$1")" && pwd)/$(basename "$1")
  if [ ! -f "$template/system.reg" ]; then
    echo "bench: creating the Wine prefix that the benches copy (once per build tree)"
    rm -rf "$template"
    (WINEPREFIX=$template WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" bench_new_prefix)
  fi
  export VANTREL_PREFIX_TEMPLATE="$template"
}

bench_start() {
  build=$(cd "$1" && pwd)
  BENCH_WM_STATE=$build/../native/wm_state
  BENCH_DIR=$(mktemp -d /tmp/vantrel-bench.XXXXXX)
  export BENCH_DIR
  export XDG_RUNTIME_DIR="$BENCH_DIR/run"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  : >"$BENCH_DIR/pids"

  if [ -n "${VANTREL_MONITORS:-}" ]; then
    # NOTE: -noreset keeps the monitors when the last client leaves.
    bench_start_xvfb main "$(bench_monitors_screen)" -noreset || return 1
    bench_set_monitors || return 1
  else
    bench_start_xvfb main "${VANTREL_SCREEN:-1024x768x24}" || return 1
  fi
  bench_start_xvfb noglx "${VANTREL_SCREEN:-1024x768x24}" -extension GLX || return 1
  export DISPLAY="$BENCH_main"
  export VANTREL_NOGLX_DISPLAY="$BENCH_noglx"

  if [ "${VANTREL_NO_SOUND:-0}" = 1 ]; then
    # A server address where none listens, and no client that would start one.
    printf 'autospawn = no\n' >"$BENCH_DIR/pulse-client.conf"
    export PULSE_CLIENTCONFIG="$BENCH_DIR/pulse-client.conf"
    export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/none"
  else
    HOME="$BENCH_DIR" pulseaudio --daemonize=yes --exit-idle-time=-1 --system=false -n \
      --load="module-null-sink sink_name=nul" \
      --load="module-native-protocol-unix auth-anonymous=1" >"$BENCH_DIR/pulse.log" 2>&1 ||
      { echo "bench: PulseAudio did not start" >&2; return 1; }
    export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
    pactl set-default-sink nul >/dev/null 2>&1 || true
  fi

  # The Linux tests need no Wine.
  [ "${VANTREL_NO_WINE:-0}" != 1 ] || return 0
  export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    if [ -n "${VANTREL_PREFIX_TEMPLATE:-}" ] && [ -f "$VANTREL_PREFIX_TEMPLATE/system.reg" ]; then
      bench_copy_prefix "$VANTREL_PREFIX_TEMPLATE" "$WINEPREFIX"
    else
      echo "bench: creating the Wine prefix (once per build tree)"
      bench_new_prefix
    fi
  fi
  if [ -n "${VANTREL_MONITORS:-}" ]; then
    # Wine then asks Xinerama for the monitors, not the display's one RandR output. The desktop
    # reads this when it starts, so the server restarts below with it in place.
    "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
    "$WINESERVER" -k >/dev/null 2>&1 || true
    "$WINESERVER" -w >/dev/null 2>&1 || true
  fi
  # NOTE: start the server and its services before ctest, with their output redirected:
  # services started during ctest would inherit its output pipe and ctest would wait forever.
  "$WINESERVER" -p </dev/null >/dev/null 2>&1 || true
  "$WINE" wineboot </dev/null >/dev/null 2>&1
}

# The share of a core that process <pid> takes over the next <seconds>: its user and system time
# from /proc against the time that passed.
bench_share() { # <pid> <seconds>
  hz=$(getconf CLK_TCK)
  s0=$(bench_cpu_ticks "$1"); t0=$(date +%s.%N)
  sleep "$2"
  s1=$(bench_cpu_ticks "$1"); t1=$(date +%s.%N)
  awk -v s="$((s1 - s0))" -v t="$t1" -v t0="$t0" -v hz="$hz" 'BEGIN { printf "%.3f", s / ((t - t0) * hz) }'
}
bench_cpu_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat" 2>/dev/null || echo 0; }

# Displays alone, for a script that starts its own with bench_start_xvfb (no Wine, no sound
# server, no wm_state): in a directory of their own, which bench_displays_stop removes with every
# process started in it.
bench_displays_start() {
  BENCH_DIR=$(mktemp -d /tmp/vantrel-displays.XXXXXX)
  BENCH_WM_STATE=
  : >"$BENCH_DIR/pids"
}

bench_displays_stop() {
  [ -n "${BENCH_DIR:-}" ] || return 0
  for pid in $(cat "$BENCH_DIR/pids"); do kill "$pid" 2>/dev/null || true; done
  rm -rf "$BENCH_DIR"
  BENCH_DIR=
}

bench_stop() {
  [ -n "${BENCH_DIR:-}" ] || return 0
  "$WINESERVER" -k >/dev/null 2>&1 || true
  HOME="$BENCH_DIR" pulseaudio --kill >/dev/null 2>&1 || true
  if [ -f "$BENCH_DIR/pids" ]; then
    for pid in $(cat "$BENCH_DIR/pids"); do kill "$pid" 2>/dev/null || true; done
  fi
  rm -rf "$BENCH_DIR"
  BENCH_DIR=
}
