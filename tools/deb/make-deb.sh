#!/bin/sh
# Builds the Debian package of the Linux hack: the program under /usr/libexec/xscreensaver/, its
# options file for xscreensaver-settings, its man page, its .desktop file for the screen savers
# that read /usr/share/applications/screensavers/, and the copyright and changelog that Debian
# policy asks for. Its dependencies are computed from the program's libraries (dpkg-shlibdeps).
# No maintainer script: installing it touches nothing but its own files.
# The package is reproducible: every date in it, file times included, is SOURCE_DATE_EPOCH (the
# last commit's time unless set), and owners are root (dpkg-deb --root-owner-group).
# usage: make-deb.sh <vantrel program> <version> <homepage> <output .deb>
set -eu
[ $# -eq 4 ] || { echo "usage: make-deb.sh <vantrel program> <version> <homepage> <output .deb>" >&2; exit 2; }
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
program=$1 version=$2 homepage=$3 out=$4
fail() { echo "make-deb.sh: $*" >&2; exit 1; }
[ -x "$program" ] || fail "$program is not a program (build the vantrel target first)"

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$ROOT" log -1 --format=%ct 2>/dev/null) || fail "no SOURCE_DATE_EPOCH and no git history"
fi
export SOURCE_DATE_EPOCH

# dpkg-shlibdeps wants the source package's layout: debian/control, the package's tree under
# debian/<package>/. Made beside the output and replaced by the .deb only once all succeeded.
work=$(mktemp -d "$(dirname "$out")/.deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
work=$(cd "$work" && pwd)
pkg=$work/debian/vantrel
umask 022

install -D -m 0755 "$program" "$pkg/usr/libexec/xscreensaver/vantrel"
# The same as dh_strip: no symbols, no compiler notes.
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$pkg/usr/libexec/xscreensaver/vantrel"
install -D -m 0644 "$ROOT/assets/linux/vantrel.xml" "$pkg/usr/share/xscreensaver/config/vantrel.xml"
install -D -m 0644 "$ROOT/assets/linux/vantrel.desktop" "$pkg/usr/share/applications/screensavers/vantrel.desktop"
mkdir -p "$pkg/usr/share/man/man6" "$pkg/usr/share/doc/vantrel"
gzip -9n <"$ROOT/assets/linux/vantrel.6" >"$pkg/usr/share/man/man6/vantrel.6.gz"
install -m 0644 "$ROOT/tools/deb/copyright" "$pkg/usr/share/doc/vantrel/copyright"
# A native package's changelog, one entry for this version.
{
  printf 'vantrel (%s) unstable; urgency=medium\n\n' "$version"
  printf '  * Vantrel %s, the clock screen saver, as an XScreenSaver hack.\n\n' "$version"
  printf ' -- Talmori <packages@talmori.example>  %s\n' "$(LC_ALL=C date -u -R -d "@$SOURCE_DATE_EPOCH")"
} | gzip -9n >"$pkg/usr/share/doc/vantrel/changelog.gz"
chmod 0644 "$pkg/usr/share/man/man6/vantrel.6.gz" "$pkg/usr/share/doc/vantrel/changelog.gz"

printf 'Source: vantrel\n\nPackage: vantrel\nArchitecture: amd64\n' >"$work/debian/control"
# NOTE: dpkg-shlibdeps finds the package's root by its DEBIAN folder.
mkdir -p "$pkg/DEBIAN"
depends=$(cd "$work" && dpkg-shlibdeps -O -e"$pkg/usr/libexec/xscreensaver/vantrel") ||
  fail "dpkg-shlibdeps could not compute the dependencies"
depends=${depends#shlibs:Depends=}
[ -n "$depends" ] || fail "dpkg-shlibdeps found no dependency"

# Installed-Size: the sum of each file's size in KiB, rounded up, as dpkg-gencontrol counts it.
size=$(find "$pkg" -path "$pkg/DEBIAN" -prune -o -type f -printf '%s\n' |
  awk '{ kb += int(($1 + 1023) / 1024) } END { print kb }')
# NOTE: the dependencies hold "|" between alternatives, and no "&" or backslash.
awk -v version="$version" -v depends="$depends" -v size="$size" -v homepage="$homepage" \
  '{ sub(/@VERSION@/, version); sub(/@DEPENDS@/, depends); sub(/@SIZE@/, size); sub(/@HOMEPAGE@/, homepage); print }' \
  "$ROOT/tools/deb/control.in" >"$pkg/DEBIAN/control"
(cd "$pkg" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$pkg/DEBIAN/md5sums"
chmod 0644 "$pkg/DEBIAN/control" "$pkg/DEBIAN/md5sums"
find "$pkg" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

dpkg-deb --root-owner-group -Zxz --build "$pkg" "$work/vantrel.deb" >/dev/null || fail "dpkg-deb failed"
mv "$work/vantrel.deb" "$out"
echo "make-deb.sh: $out"
