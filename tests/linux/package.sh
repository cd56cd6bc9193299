#!/bin/sh
# The Debian package as built: named and versioned for the project, for amd64; exactly the
# hack's files, each with its mode and root as owner; no maintainer script and no conffile, so
# installing it changes nothing but its own files; its dependencies name the package of every
# library the program needs; its copyright file gives the project's MIT licence; lintian finds
# no error and no warning; and the same program and files give the same package, byte for byte.
# usage: package.sh <vantrel_<version>_amd64.deb> <vantrel program> <version> <homepage>
set -eu
[ $# -eq 4 ] || { echo "usage: package.sh <.deb> <vantrel program> <version> <homepage>" >&2; exit 2; }
deb=$1 program=$2 version=$3 homepage=$4
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
FAILURES=0
fail() { echo "FAIL: $*" >&2; FAILURES=$((FAILURES + 1)); }
pass() { echo "ok: $*"; }

[ "$(basename "$deb")" = "vantrel_${version}_amd64.deb" ] || fail "the package is named $(basename "$deb")"
fields=$(dpkg-deb -f "$deb" Package Version Architecture | tr '\n' ' ')
[ "$fields" = "Package: vantrel Version: $version Architecture: amd64 " ] || fail "its fields are $fields"

# Its files, modes and owners.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $1, $2, $6 }' | sort >"$OUT/files"
sort >"$OUT/expected" <<END
-rwxr-xr-x root/root ./usr/libexec/xscreensaver/vantrel
-rw-r--r-- root/root ./usr/share/xscreensaver/config/vantrel.xml
-rw-r--r-- root/root ./usr/share/man/man6/vantrel.6.gz
-rw-r--r-- root/root ./usr/share/applications/screensavers/vantrel.desktop
-rw-r--r-- root/root ./usr/share/doc/vantrel/copyright
-rw-r--r-- root/root ./usr/share/doc/vantrel/changelog.gz
END
if diff "$OUT/expected" "$OUT/files" >"$OUT/files.diff"; then
  pass "the package holds the hack's six files, with their modes, owned by root"
else
  fail "the package's files differ from the expected ones (< expected, > in the package):"
  cat "$OUT/files.diff" >&2
fi
dpkg-deb -c "$deb" | awk '$2 != "root/root" { bad = 1 } END { exit bad }' || fail "a folder is not owned by root"

# Nothing runs when it is installed or removed.
dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' ' >"$OUT/control"
[ "$(cat "$OUT/control")" = "control md5sums " ] &&
  pass "no maintainer script, no conffile" || fail "the control part holds $(cat "$OUT/control")"

# The dependencies: each library the program needs, by the package that holds it here.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/libexec/xscreensaver/vantrel >"$OUT/vantrel"
for soname in $(readelf -d "$OUT/vantrel" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
  owner=$(dpkg -S "*/x86_64-linux-gnu/$soname" 2>/dev/null | sed -n "1s/[:,].*//p")
  case ", $depends" in
    *", $owner"[\ ,]* | *", $owner") pass "$soname: $owner is a dependency" ;;
    *) fail "$soname (package ${owner:-unknown}) is not among the dependencies" ;;
  esac
done

# Its copyright file gives the project's licence: the MIT licence (Debian's name for it is Expat)
# of LICENSE, word for word, and the same holder.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/vantrel/copyright >"$OUT/copyright"
awk '/^License: / { on = ($2 == "Expat"); next } on && /^ / { sub(/^ /, ""); if ($0 == ".") $0 = ""; print; next }
  { on = 0 }' "$OUT/copyright" >"$OUT/licence"
sed -n '/^Permission is hereby granted/,$p' "$ROOT/LICENSE" >"$OUT/licence.expected"
holder=$(sed -n 's/^Copyright (c) //p' "$ROOT/LICENSE")
if [ -s "$OUT/licence.expected" ] && cmp -s "$OUT/licence.expected" "$OUT/licence" &&
   grep -qx "Copyright: $holder" "$OUT/copyright"; then
  pass "its copyright file gives the MIT licence (Expat) of LICENSE, $holder"
else
  fail "its copyright file does not give LICENSE's MIT licence as Expat, with \"Copyright: $holder\""
  diff "$OUT/licence.expected" "$OUT/licence" >&2 || true
fi

# lintian, every tag shown, errors and warnings failing.
if lintian --fail-on error,warning --display-info "$deb" >"$OUT/lintian" 2>&1; then
  pass "lintian: no error, no warning"
else
  fail "lintian:"
fi
grep -v 'running with root privileges' "$OUT/lintian" || true

# The same inputs, the same bytes: built again with the date it was built with (its changelog's,
# which a later commit would change).
built=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/vantrel/changelog.gz | gunzip | sed -n 's/^ -- .*>  //p')
SOURCE_DATE_EPOCH=$(date -d "$built" +%s) "$ROOT/tools/deb/make-deb.sh" "$program" "$version" "$homepage" \
  "$OUT/again.deb" >/dev/null
cmp -s "$deb" "$OUT/again.deb" && pass "built again, the package is the same byte for byte" ||
  fail "built again, the package differs"

if [ "$FAILURES" -ne 0 ]; then
  echo "$FAILURES check(s) failed" >&2
  exit 1
fi
echo "all checks passed"
