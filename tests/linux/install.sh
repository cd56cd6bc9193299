#!/bin/sh
# Installs the Debian package into this machine with dpkg, or removes and purges it again: the
# first and last of the Linux tests that run the installed program (a ctest fixture). Each step
# checks what dpkg did: once installed, every file of the package is in place with the content
# its md5sums name; once removed, none is left and dpkg no longer knows the package. Needs
# root (skipped otherwise, status 77). A vantrel installed before is replaced, then removed.
# usage: install.sh install|remove <vantrel_<version>_amd64.deb>
set -eu
[ $# -eq 2 ] || { echo "usage: install.sh install|remove <.deb>" >&2; exit 2; }
step=$1 deb=$2
[ "$(id -u)" -eq 0 ] || { echo "install.sh: not root, so the package is not installed; skipped"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }

# dpkg as one of several users of the package database: another install (apt-get) may hold its
# lock for a while.
dpkg_waiting() { # <dpkg arguments...>
  n=0
  while ! dpkg "$@" >"$LOG" 2>&1; do
    grep -q 'lock' "$LOG" || { cat "$LOG" >&2; return 1; }
    n=$((n + 1))
    [ "$n" -lt 300 ] || { cat "$LOG" >&2; return 1; }
    sleep 1
  done
}
LOG=$(mktemp)
trap 'rm -f "$LOG"' EXIT
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')

case $step in
  install)
    dpkg_waiting -i "$deb" || fail "dpkg -i $deb"
    dpkg-query -W -f='${Status} ${Version}\n' vantrel | grep -q "^install ok installed $(dpkg-deb -f "$deb" Version)$" ||
      fail "dpkg does not list vantrel $(dpkg-deb -f "$deb" Version) as installed"
    for f in $files; do [ -f "$f" ] || fail "$f is missing after the installation"; done
    dpkg --verify vantrel >"$LOG" 2>&1 && [ ! -s "$LOG" ] || fail "dpkg --verify: $(cat "$LOG")"
    echo "ok: installed, its $(echo "$files" | wc -l) files in place and intact"
    ;;
  remove)
    dpkg_waiting -r vantrel || fail "dpkg -r vantrel"
    for f in $files; do [ ! -e "$f" ] || fail "$f is left after the removal"; done
    dpkg_waiting -P vantrel || fail "dpkg -P vantrel"
    ! dpkg-query -W -f='${Status}\n' vantrel 2>/dev/null | grep -q installed || fail "dpkg still lists vantrel"
    echo "ok: removed and purged, no file left"
    ;;
  *) echo "install.sh: unknown step $step" >&2; exit 2 ;;
esac
