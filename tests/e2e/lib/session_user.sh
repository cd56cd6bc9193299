# A plain user for the Linux tests that run a screen saver's daemon as a desktop would (the tests
# run as root; XScreenSaver launches no hack as root, and MATE's lock lets root, who has no
# password, in at once). Source it after lib/e2e.sh, once the bench is up; then:
# session_user <user> <folder prefix>. Makes SHARE, a folder under /tmp that the user may enter,
# the user with its own home, $SHARE/home, and a socket of the bench's sound server that it may
# use, $SHARE/pulse.sock. When the script ends, however it ends, the user's processes end, the
# user and SHARE are removed and the bench is stopped.
session_user() { # <user> <folder prefix>
  SESSION_USER=$1
  SHARE=$(mktemp -d "/tmp/$2.XXXXXX")
  chmod 755 "$SHARE"
  trap session_user_cleanup EXIT
  userdel "$1" >/dev/null 2>&1 || true
  useradd -M -d "$SHARE/home" "$1" || { echo "FAIL: useradd $1" >&2; exit 1; }
  mkdir -m 700 "$SHARE/home"
  chown "$1:" "$SHARE/home"
  pactl load-module module-native-protocol-unix auth-anonymous=1 socket="$SHARE/pulse.sock" >/dev/null
}

# The user's processes end before the user goes (userdel refuses while one runs), also one that
# is stopped (MATE's screen saver stops its hack under its unlock dialog). NOTE: a process whose
# parent has gone stays a zombie until the system reaps it, which may take seconds in a
# container: it counts as ended.
session_user_cleanup() {
  n=0
  while left=$(ps -u "$SESSION_USER" -o pid=,stat= 2>/dev/null | awk '$2 !~ /^Z/ { printf "%s ", $1 }') &&
    [ -n "$left" ] && [ "$n" -lt 50 ]; do
    # shellcheck disable=SC2086
    kill -KILL $left 2>/dev/null || true
    n=$((n + 1))
    sleep 0.1
  done
  userdel "$SESSION_USER" >/dev/null 2>&1 || true
  rm -rf "$SHARE"
  e2e_cleanup
}
