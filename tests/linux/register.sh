#!/bin/sh
# `vantrel -register` as users run it, with no display: a list whose continuation ends the file
# gets a correct entry, which the second run finds; a symbolic link (to a file, or to one not
# there yet) stays a link and what it leads to is edited, its backup beside it; a private file's
# backup stays private, and a user's file edited by root stays theirs; a full disk (a 64 KiB
# tmpfs, mounted as root in a mount namespace of the script's own) changes neither the file nor
# its backup, wherever the space runs out. In each run the file is the old one plus one entry and
# the status 0, or the old one byte for byte and the status 1 with one line on standard error.
# Status 77 when all passed but the full disk could not be mounted.
# usage: tests/linux/register.sh <linux build dir>
set -eu
# NOTE: the mount namespace first: the tmpfs is then the script's alone and goes with it.
if [ -z "${VANTREL_REGISTER_NAMESPACE:-}" ] && [ "$(id -u)" -eq 0 ] && unshare --mount true 2>/dev/null; then
  VANTREL_REGISTER_NAMESPACE=1 exec unshare --mount --propagation private sh "$0" "$@"
fi
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "$1" && pwd)
HACK=$BUILD/vantrel
OUT=$BUILD/register-tests
rm -rf "$OUT"
mkdir -p "$OUT"
. "$ROOT/tests/e2e/lib/checks.sh"

# The line that -register adds (a backslash and an n end it, the entries' separator).
ENTRY=$(printf '  GL: \t\t\t\tvantrel --root\t\t\t\t    \\n')

# Runs -register with HOME=<home>; sets STATUS, and OUTPUT and ERR to its outputs' files.
register() { # <home>
  STATUS=0
  OUTPUT="$OUT/register.out"
  ERR="$OUT/register.err"
  HOME=$1 env -u DISPLAY "$HACK" -register >"$OUTPUT" 2>"$ERR" || STATUS=$?
}
# Status 0, <text> on standard output and nothing on standard error.
said() { # <text>
  if [ "$STATUS" = 0 ] && grep -qF -- "$1" "$OUTPUT" && [ ! -s "$ERR" ]; then return 0; fi
  echo "status $STATUS, standard output and error:"
  cat "$OUTPUT" "$ERR"
  return 1
}
# Status 1 and one line on standard error that holds <text>.
failed() { # <text>
  if [ "$STATUS" = 1 ] && [ "$(wc -l <"$ERR")" -eq 1 ] && grep -qF -- "$1" "$ERR"; then return 0; fi
  echo "status $STATUS, standard error:"
  cat "$ERR"
  return 1
}
# <file> is <before> with the entry added at the end of a list whose continuation ended it.
entry_added() { # <file> <before>
  { cat "$2"; [ -z "$(tail -c 1 "$2")" ] || echo; printf '%s\n' "$ENTRY"; } >"$OUT/expected"
  cmp "$OUT/expected" "$1"
}
mode_of() { stat -c %a "$1"; }

# xscreensaver-settings' form with the blank lines after the list trimmed, the last line feed too.
HOME_TRIMMED=$OUT/trimmed
mkdir -p "$HOME_TRIMMED"
printf 'mode:\t\tone\nprograms:\t\t\t\t\t\t\t\t      \\\n\t\t\t\tmaze --root\t\t\t\t    \\n\\' >"$HOME_TRIMMED/.xscreensaver"
cp "$HOME_TRIMMED/.xscreensaver" "$OUT/trimmed.before"
register "$HOME_TRIMMED"
check "a list that ends the file: added" said "added to the list of hacks"
check "a list that ends the file: the entry is the list's next line" entry_added "$HOME_TRIMMED/.xscreensaver" "$OUT/trimmed.before"
cp "$HOME_TRIMMED/.xscreensaver" "$OUT/trimmed.once"
register "$HOME_TRIMMED"
check "a list that ends the file: the second run finds the entry" said "already in the list of hacks"
check "a list that ends the file: the second run changes nothing" cmp "$OUT/trimmed.once" "$HOME_TRIMMED/.xscreensaver"
check "a list that ends the file: the file as it was is the backup" cmp "$OUT/trimmed.before" "$HOME_TRIMMED/.xscreensaver.bak"

# Dotfiles kept in a folder of their own, linked from the home folder.
HOME_LINKED=$OUT/linked
mkdir -p "$HOME_LINKED/dotfiles"
printf 'lock:\t\tFalse\n' >"$HOME_LINKED/dotfiles/xscreensaver"
chmod 600 "$HOME_LINKED/dotfiles/xscreensaver"
cp "$HOME_LINKED/dotfiles/xscreensaver" "$OUT/linked.before"
ln -s dotfiles/xscreensaver "$HOME_LINKED/.xscreensaver"
register "$HOME_LINKED"
check "a link to a private file: added" said "added to the list of hacks"
check "a link to a private file: still the same link" \
  test "$(readlink "$HOME_LINKED/.xscreensaver")" = dotfiles/xscreensaver
linked_file_edited() {
  [ "$(grep -c 'vantrel --root' "$HOME_LINKED/dotfiles/xscreensaver")" = 1 ] &&
    cmp "$OUT/linked.before" "$HOME_LINKED/dotfiles/xscreensaver.bak" && [ ! -e "$HOME_LINKED/.xscreensaver.bak" ]
}
check "a link to a private file: the file edited, its backup beside it" linked_file_edited
check "a link to a private file: the file and its backup stay private" \
  test "$(mode_of "$HOME_LINKED/dotfiles/xscreensaver") $(mode_of "$HOME_LINKED/dotfiles/xscreensaver.bak")" = "600 600"

HOME_DANGLING=$OUT/dangling
mkdir -p "$HOME_DANGLING/dotfiles"
ln -s "$HOME_DANGLING/dotfiles/xscreensaver" "$HOME_DANGLING/.xscreensaver"
register "$HOME_DANGLING"
check "a link to a file not there yet: added" said "added to the list of hacks"
dangling_link_kept() {
  [ "$(readlink "$HOME_DANGLING/.xscreensaver")" = "$HOME_DANGLING/dotfiles/xscreensaver" ] &&
    [ "$(grep -c 'vantrel --root' "$HOME_DANGLING/dotfiles/xscreensaver")" = 1 ] &&
    [ "$(ls -A "$HOME_DANGLING" | tr '\n' ' ')" = ".xscreensaver dotfiles " ] &&
    [ "$(ls -A "$HOME_DANGLING/dotfiles")" = xscreensaver ]
}
check "a link to a file not there yet: the link stays, the file is made where it points" dangling_link_kept

# Root editing a user's file for them (as root only): the file and its backup stay the user's.
if [ "$(id -u)" -eq 0 ]; then
  HOME_USER=$OUT/user
  mkdir -p "$HOME_USER"
  printf 'lock:\t\tFalse\n' >"$HOME_USER/.xscreensaver"
  chown 65534:65534 "$HOME_USER/.xscreensaver"
  register "$HOME_USER"
  check "root editing a user's file: added" said "added to the list of hacks"
  check "root editing a user's file: the file and its backup stay the user's" \
    test "$(stat -c %u:%g "$HOME_USER/.xscreensaver" "$HOME_USER/.xscreensaver.bak" | tr '\n' ' ')" = "65534:65534 65534:65534 "
fi

# A full disk: the space runs out a page later at each run, until the edit fits.
full_disk() {
  DISK=$OUT/disk
  mkdir -p "$DISK"
  mount -t tmpfs -o size=64k,mode=755 tmpfs "$DISK" 2>"$OUT/mount.err" || return 1
  { i=0; while [ $i -lt 400 ]; do printf '! a line of the settings, number %s\n' $i; i=$((i + 1)); done
    printf 'programs:\t\t\t\t\t\t\t\t      \\\n\t\t\t\tmaze --root\t\t\t\t    \\n\\\n'; } >"$DISK/.xscreensaver"
  printf 'older backup\n' >"$DISK/.xscreensaver.bak"
  cp "$DISK/.xscreensaver" "$OUT/disk.before"
  cp "$DISK/.xscreensaver.bak" "$OUT/disk.bak.before"
  head -c 65536 /dev/zero >"$DISK/filler" 2>/dev/null || true
  FULL_RUNS=0
  while :; do
    register "$DISK"
    [ "$STATUS" = 0 ] && break
    FULL_RUNS=$((FULL_RUNS + 1))
    check "a full disk ($FULL_RUNS): status 1 and why" failed "No space left on device"
    check "a full disk ($FULL_RUNS): the file and its backup as they were" \
      sh -c "cmp '$OUT/disk.before' '$DISK/.xscreensaver' && cmp '$OUT/disk.bak.before' '$DISK/.xscreensaver.bak'"
    check "a full disk ($FULL_RUNS): nothing half written left" \
      test "$(ls -A "$DISK" | tr '\n' ' ')" = ".xscreensaver .xscreensaver.bak filler "
    [ "$(stat -c %s "$DISK/filler")" -gt 0 ] || { fail "a full disk: no room even with the filler gone"; break; }
    truncate -s -4096 "$DISK/filler"
  done
  check "a full disk: the runs before the edit fitted failed" test "$FULL_RUNS" -ge 2
  check "a full disk: once it fits, added" said "added to the list of hacks"
  check "a full disk: once it fits, the entry added" entry_added "$DISK/.xscreensaver" "$OUT/disk.before"
  check "a full disk: once it fits, the file as it was is the backup" cmp "$OUT/disk.before" "$DISK/.xscreensaver.bak"
  umount "$DISK" || fail "a full disk: cannot unmount $DISK"
}
DISK_SKIPPED=
if [ -z "${VANTREL_REGISTER_NAMESPACE:-}" ]; then
  DISK_SKIPPED="not root, or no mount namespace allowed"
elif ! full_disk; then
  DISK_SKIPPED="cannot mount a tmpfs: $(cat "$OUT/mount.err")"
fi
finish
if [ -n "$DISK_SKIPPED" ]; then
  echo "register.sh: the full disk was not tried ($DISK_SKIPPED); skipped"
  exit 77
fi
