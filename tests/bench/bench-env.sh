# Starts and stops what the Windows tests need: Xvfb with GLX (and one without it, for the
# OpenGL failure paths), a PulseAudio daemon with a null sink named "nul" whose monitor can be
# recorded, and a persistent wine server on a private prefix inside the build tree.
# Source it, then: bench_start <windows build dir>; ...; bench_stop.
# Each run has its own display numbers and runtime directory, so two runs do not collide.

WINE=/usr/lib/wine/wine64
# NOTE: Debian's wine64 package puts no wineserver on the PATH; only the wine package would.
WINESERVER=/usr/lib/wine/wineserver64

bench_start_xvfb() { # <name> [Xvfb options...]: exports the display number in BENCH_<name>
  name=$1; shift
  Xvfb -displayfd 3 -screen 0 "${VANTREL_SCREEN:-1024x768x24}" -nolisten tcp "$@" 3>"$BENCH_DIR/$name.display" \
    >"$BENCH_DIR/$name.log" 2>&1 &
  echo $! >>"$BENCH_DIR/pids"
  for _ in $(seq 100); do
    [ -s "$BENCH_DIR/$name.display" ] && break
    sleep 0.1
  done
  [ -s "$BENCH_DIR/$name.display" ] || { echo "bench: Xvfb did not start" >&2; return 1; }
  eval "BENCH_$name=:$(cat "$BENCH_DIR/$name.display")"
}

bench_start() {
  build=$(cd "$1" && pwd)
  BENCH_DIR=$(mktemp -d /tmp/vantrel-bench.XXXXXX)
  export BENCH_DIR
  export XDG_RUNTIME_DIR="$BENCH_DIR/run"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
  : >"$BENCH_DIR/pids"

  bench_start_xvfb main || return 1
  bench_start_xvfb noglx -extension GLX || return 1
  export DISPLAY="$BENCH_main"
  export VANTREL_NOGLX_DISPLAY="$BENCH_noglx"

  HOME="$BENCH_DIR" pulseaudio --daemonize=yes --exit-idle-time=-1 --system=false -n \
    --load="module-null-sink sink_name=nul" \
    --load="module-native-protocol-unix auth-anonymous=1" >"$BENCH_DIR/pulse.log" 2>&1 ||
    { echo "bench: PulseAudio did not start" >&2; return 1; }
  export PULSE_SERVER="unix:$XDG_RUNTIME_DIR/pulse/native"
  pactl set-default-sink nul >/dev/null 2>&1 || true

  export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "bench: creating the Wine prefix (once per build tree)"
    "$WINE" wineboot -i </dev/null >/dev/null 2>&1
  fi
  # NOTE: start the server and its services before ctest, with their output redirected:
  # services started during ctest would inherit its output pipe and ctest would wait forever.
  # A server that wineboot started may still be running: then -p has nothing to do.
  "$WINESERVER" -p </dev/null >/dev/null 2>&1 || true
  "$WINE" wineboot </dev/null >/dev/null 2>&1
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
