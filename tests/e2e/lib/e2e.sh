# Shared by the end-to-end scripts: run the real Vantrel.scr under Wine on the bench's display.
# Expects the bench's environment (DISPLAY, WINEPREFIX, PULSE_SERVER...) and the build dir as $1.
set -eu
BUILD=$(cd "$1" && pwd)
WINE=/usr/lib/wine/wine64
SCR="$BUILD/Vantrel.scr"
PROBE="$BUILD/window_probe.exe"
FAILURES=0
KEY='HKCU\Software\Talmori\Vantrel'

fail() { echo "FAIL: $*" >&2; FAILURES=$((FAILURES + 1)); }
pass() { echo "ok: $*"; }

check() { # <description> <command...>: the command must succeed
  desc=$1; shift
  if "$@"; then pass "$desc"; else fail "$desc"; fi
}

reg_reset() { "$WINE" reg delete "$KEY" /f >/dev/null 2>&1 || true; }
reg_dword() { "$WINE" reg add "$KEY" /v "$1" /t REG_DWORD /d "$2" /f >/dev/null 2>&1; }
reg_sz() { "$WINE" reg add "$KEY" /v "$1" /t REG_SZ /d "$2" /f >/dev/null 2>&1; }

# Waits up to <seconds> for a child process to end; sets EXITED to its exit code, or to
# "running". (Not in a command substitution: a subshell cannot wait for the script's children.)
wait_exit() { # <pid> <seconds>
  n=0
  while kill -0 "$1" 2>/dev/null; do
    n=$((n + 1))
    if [ "$n" -gt $(($2 * 10)) ]; then EXITED=running; return 0; fi
    sleep 0.1
  done
  EXITED=0
  wait "$1" || EXITED=$?
}

stop() { # <pid>: ends a saver that is still running
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

finish() {
  if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}
