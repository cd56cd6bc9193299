#!/bin/sh
# Builds one Windows Installer package of the saver with wixl, from Vantrel.wxs.
# usage: msi.sh <x64|x86> <Vantrel.scr> <version a.b.c.d> <package.msi>
set -eu
[ $# -eq 4 ] || { echo "usage: msi.sh <x64|x86> <Vantrel.scr> <version> <package.msi>" >&2; exit 2; }
arch=$1 scr=$2 version=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
case $arch in x64|x86) ;; *) echo "msi.sh: unknown architecture $arch" >&2; exit 2 ;; esac
# Windows Installer's limits: major and minor up to 255, build up to 65535 (the fourth part is
# kept but not compared); the build below 65535, so that a next version exists for the upgrade
# rule in Vantrel.wxs.
if ! echo "$version" | grep -Eq '^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$' ||
   [ "$(echo "$version" | cut -d. -f1)" -gt 255 ] || [ "$(echo "$version" | cut -d. -f2)" -gt 255 ] ||
   [ "$(echo "$version" | cut -d. -f3)" -gt 65534 ]; then
  echo "msi.sh: $version is no version a package can have" >&2
  exit 2
fi
next=$(echo "$version" | awk -F. '{ print $1 "." $2 "." $3 + 1 }')
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
# NOTE: wixl finds a File's Source only by a path relative to where it runs.
cp "$scr" "$stage/Vantrel.scr"
cp "$here/../../assets/art/vantrel.ico" "$stage/Vantrel.ico"
# The cabinet keeps each file's time: a fixed one gives the same cabinet from the same files.
[ -z "${SOURCE_DATE_EPOCH:-}" ] || touch -d "@$SOURCE_DATE_EPOCH" "$stage/Vantrel.scr" "$stage/Vantrel.ico"
(cd "$stage" && wixl -a "$arch" -D Arch="$arch" -D Version="$version" -D NextVersion="$next" -o package.msi "$here/Vantrel.wxs")
# SETASSAVER must reach the elevated part of a per-machine install that a user without
# administrator rights starts, so it joins the secure properties. wixl has no way to say so.
secure=$(msiinfo export "$stage/package.msi" Property | tr -d '\r' | awk -F'\t' '$1 == "SecureCustomProperties" { print $2 }')
[ -n "$secure" ] || { echo "msi.sh: wixl wrote no SecureCustomProperties" >&2; exit 1; }
msibuild "$stage/package.msi" \
  -q "UPDATE \`Property\` SET \`Value\` = '$secure;SETASSAVER' WHERE \`Property\` = 'SecureCustomProperties'"
mv "$stage/package.msi" "$out"
