#!/bin/sh
# Builds what we ship into <out dir>: Vantrel-<version>-x64.msi, Vantrel-<version>-x86.msi,
# Vantrel-<version>.zip (both savers in folders named for their architecture, and Install.txt)
# and SHA256SUMS. The version is the one in the savers' version blocks, which comes from the
# project's version.
# With SIGN_PKCS12 (a PKCS#12 file) and SIGN_PASSWORD_FILE (the file that holds its password)
# in the environment, both savers are signed with Authenticode before they go into the packages
# and the zip, and both packages after; SIGN_TIMESTAMP_URL, when set, names the timestamp
# server. The savers of the build dirs are never changed: signing works on copies.
# Everything is made in a folder beside <out dir> that replaces it only once all succeeded.
# usage: make-dist.sh <64-bit build dir> <32-bit build dir> <out dir>
set -eu
[ $# -eq 3 ] || { echo "usage: make-dist.sh <64-bit build dir> <32-bit build dir> <out dir>" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
scr64=$1/Vantrel.scr scr86=$2/Vantrel.scr out=$3
fail() { echo "make-dist.sh: $*" >&2; exit 1; }

# Each saver is of the architecture its package says (the PE header's machine field).
machine() { od -An -tx2 -j"$(($(od -An -tu4 -j60 -N4 "$1") + 4))" -N2 "$1" | tr -d ' '; }
[ "$(machine "$scr64")" = 8664 ] || fail "$scr64 is not a 64-bit program"
[ "$(machine "$scr86")" = 014c ] || fail "$scr86 is not a 32-bit program"

version=$("$here/scr-version.sh" "$scr64")
version86=$("$here/scr-version.sh" "$scr86")
[ "$version" = "$version86" ] || fail "the 64-bit saver is version $version, the 32-bit one $version86: rebuild both"

SIGN_PKCS12=${SIGN_PKCS12:-} SIGN_PASSWORD_FILE=${SIGN_PASSWORD_FILE:-} SIGN_TIMESTAMP_URL=${SIGN_TIMESTAMP_URL:-}
if [ -n "$SIGN_PKCS12" ]; then
  [ -f "$SIGN_PKCS12" ] && [ -r "$SIGN_PKCS12" ] || fail "cannot read the certificate $SIGN_PKCS12 (SIGN_PKCS12)"
  [ -n "$SIGN_PASSWORD_FILE" ] || fail "SIGN_PKCS12 needs SIGN_PASSWORD_FILE, the file that holds its password"
  [ -f "$SIGN_PASSWORD_FILE" ] && [ -r "$SIGN_PASSWORD_FILE" ] ||
    fail "cannot read the password file $SIGN_PASSWORD_FILE (SIGN_PASSWORD_FILE)"
  # Opened once before anything is built, to tell a wrong password from a file that is no
  # certificate. NOTE: openssl and osslsigncode get the password file's name, never the password.
  if ! why=$(openssl pkcs12 -in "$SIGN_PKCS12" -passin "file:$SIGN_PASSWORD_FILE" -noout 2>&1); then
    case $why in
      *"invalid password"*) fail "the password in $SIGN_PASSWORD_FILE does not open $SIGN_PKCS12: wrong password" ;;
      *) fail "$SIGN_PKCS12 is not a PKCS#12 file that openssl can read" ;;
    esac
  fi
else
  echo "make-dist.sh: no SIGN_PKCS12 given: the savers and packages are not signed"
fi

# The files' times in the zip and in the packages' cabinets: the last commit's, so that two
# builds of one commit give the same zip (1980-01-01, the earliest a zip holds, without git).
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$here" log -1 --format=%ct 2>/dev/null || echo 315532800)
fi
export SOURCE_DATE_EPOCH

mkdir -p "$(dirname "$out")"
work=$(mktemp -d "$(dirname "$out")/.make-dist.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
mkdir "$work/dist" "$work/zip" "$work/zip/x64" "$work/zip/x86"

sign() { # <file> <signed copy>: the copy is signed, or the same bytes without a certificate
  if [ -z "$SIGN_PKCS12" ]; then
    cp "$1" "$2"
    return
  fi
  osslsigncode sign -pkcs12 "$SIGN_PKCS12" -readpass "$SIGN_PASSWORD_FILE" -h sha256 -n Vantrel \
    ${SIGN_TIMESTAMP_URL:+-ts "$SIGN_TIMESTAMP_URL"} -in "$1" -out "$2" >"$work/sign.log" 2>&1 ||
    { cat "$work/sign.log" >&2; fail "signing $1 failed"; }
}

sign "$scr64" "$work/zip/x64/Vantrel.scr"
sign "$scr86" "$work/zip/x86/Vantrel.scr"
for arch in x64 x86; do
  "$here/msi.sh" "$arch" "$work/zip/$arch/Vantrel.scr" "$version" "$work/$arch.msi"
  sign "$work/$arch.msi" "$work/dist/Vantrel-$version-$arch.msi"
done

# Windows line ends, for Notepad on older systems.
sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$here/Install.txt.in" >"$work/zip/Install.txt"
# Same names, order, modes and times, and no extra fields: the same zip from the same savers.
chmod 644 "$work/zip/Install.txt"
chmod 755 "$work/zip/x64/Vantrel.scr" "$work/zip/x86/Vantrel.scr"
touch -d "@$SOURCE_DATE_EPOCH" "$work/zip/Install.txt" "$work/zip/x64/Vantrel.scr" "$work/zip/x86/Vantrel.scr"
(cd "$work/zip" && TZ=UTC zip -q -X "../dist/Vantrel-$version.zip" Install.txt x64/Vantrel.scr x86/Vantrel.scr)

(cd "$work/dist" && sha256sum "Vantrel-$version-x64.msi" "Vantrel-$version-x86.msi" "Vantrel-$version.zip" >SHA256SUMS)
rm -rf "$out"
mv "$work/dist" "$out"
echo "make-dist.sh: built into $out: Vantrel-$version-x64.msi Vantrel-$version-x86.msi Vantrel-$version.zip SHA256SUMS"
