# A script's checks: each prints ok or FAIL with its description, and finish ends the script
# with a failure when any failed. Shared by the end-to-end scripts and the Linux hack's tests.
FAILURES=0

fail() { echo "FAIL: $*" >&2; FAILURES=$((FAILURES + 1)); }
pass() { echo "ok: $*"; }

check() { # <description> <command...>: the command must succeed
  desc=$1; shift
  if "$@"; then pass "$desc"; else fail "$desc"; fi
}

finish() {
  if [ "$FAILURES" -ne 0 ]; then
    echo "$FAILURES check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}
