#!/bin/sh
# Builds what we ship into <out dir>: Vantrel-<version>-x64.msi, Vantrel-<version>-x86.msi and
# Vantrel-<version>.zip (both savers in folders named for their architecture, and Install.txt).
# The version is the one in the savers' version blocks, which comes from the project's version.
# usage: make-dist.sh <64-bit build dir> <32-bit build dir> <out dir>
set -eu
[ $# -eq 3 ] || { echo "usage: make-dist.sh <64-bit build dir> <32-bit build dir> <out dir>" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
scr64=$1/Vantrel.scr scr86=$2/Vantrel.scr out=$3

# Each saver is of the architecture its package says (the PE header's machine field).
machine() { od -An -tx2 -j"$(($(od -An -tu4 -j60 -N4 "$1") + 4))" -N2 "$1" | tr -d ' '; }
[ "$(machine "$scr64")" = 8664 ] || { echo "make-dist.sh: $scr64 is not a 64-bit program" >&2; exit 1; }
[ "$(machine "$scr86")" = 014c ] || { echo "make-dist.sh: $scr86 is not a 32-bit program" >&2; exit 1; }

version=$("$here/scr-version.sh" "$scr64")
version86=$("$here/scr-version.sh" "$scr86")
[ "$version" = "$version86" ] ||
  { echo "make-dist.sh: the 64-bit saver is version $version, the 32-bit one $version86: rebuild both" >&2; exit 1; }

mkdir -p "$out"
"$here/msi.sh" x64 "$scr64" "$version" "$out/Vantrel-$version-x64.msi"
"$here/msi.sh" x86 "$scr86" "$version" "$out/Vantrel-$version-x86.msi"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/x64" "$stage/x86"
cp "$scr64" "$stage/x64/Vantrel.scr"
cp "$scr86" "$stage/x86/Vantrel.scr"
# Windows line ends, for Notepad on older systems.
sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$here/Install.txt.in" >"$stage/Install.txt"
zip="$(cd "$out" && pwd)/Vantrel-$version.zip"
rm -f "$zip"
(cd "$stage" && zip -q -X "$zip" Install.txt x64/Vantrel.scr x86/Vantrel.scr)
echo "make-dist.sh: built into $out: Vantrel-$version-x64.msi Vantrel-$version-x86.msi Vantrel-$version.zip"
