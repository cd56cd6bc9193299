#!/bin/sh
# Signed releases, end to end: a CA of our own issues a code-signing certificate, `make dist`
# signs with it, and osslsigncode verifies against that CA both packages, both savers in the zip
# and both savers inside the packages; a changed byte breaks a signature. The signed savers
# pass the binary, hardening and manifest checks, keep their version block, and the 64-bit one
# installs and runs under Wine. A wrong password, a missing certificate or a timestamp server
# that does not answer stops `make dist` with its message and leaves no dist folder. The
# password is on none of the signing tools' command lines and in no output, and the build's
# savers keep their bytes.
# usage: signing.sh <64-bit build dir> (expects the bench's environment and VANTREL_X86_BUILD)
. "$(dirname "$0")/../e2e/lib/e2e.sh"
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
SCR86="${VANTREL_X86_BUILD:?the 32-bit build dir}/Vantrel.scr"
WINESERVER=/usr/lib/wine/wineserver64
VERSION=$("$ROOT/tools/dist/scr-version.sh" "$SCR")

WORK=$(mktemp -d /tmp/vantrel-signing.XXXXXX)
export WINEPREFIX="$WORK/prefix"
cleanup() {
  "$WINESERVER" -k >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT INT TERM
DIST="$WORK/dist"

# ---------------------------------------------------------------- a CA and a certificate
CA="$WORK/ca"
mkdir "$CA"
printf 'Vantrel signing test 19, with spaces\n' >"$CA/password"
printf 'not the password\n' >"$CA/wrong"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$CA/ca.key" -out "$CA/ca.pem" -days 2 -subj "/CN=Vantrel Test CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign" >/dev/null 2>&1
openssl req -newkey rsa:2048 -nodes -keyout "$CA/signer.key" -out "$CA/signer.csr" -subj "/CN=Vantrel Test Signer" >/dev/null 2>&1
printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' >"$CA/signer.ext"
openssl x509 -req -in "$CA/signer.csr" -CA "$CA/ca.pem" -CAkey "$CA/ca.key" -set_serial 19 -days 2 \
  -extfile "$CA/signer.ext" -out "$CA/signer.pem" >/dev/null 2>&1
openssl pkcs12 -export -inkey "$CA/signer.key" -in "$CA/signer.pem" -certfile "$CA/ca.pem" -passout "file:$CA/password" \
  -out "$CA/signer.pfx"
check "openssl made the certificate" test -s "$CA/signer.pfx"

make_dist() { # <log> <make variables...>: sets MAKE_EXIT
  log=$1; shift
  MAKE_EXIT=0
  make -C "$ROOT" --no-print-directory dist DIST="$DIST" "$@" >"$log" 2>&1 </dev/null || MAKE_EXIT=$?
}
verifies() { # <file>: signed with SHA-256 by a certificate of our CA, and unchanged since
  osslsigncode verify -CAfile "$CA/ca.pem" -in "$1" >"$WORK/verify.log" 2>&1 &&
    grep -q '^Message digest algorithm *: SHA256' "$WORK/verify.log"
}
shows_no_password() { # <file>: holds neither the password nor the wrong one
  ! grep -qF -f "$CA/password" "$1" && ! grep -qF -f "$CA/wrong" "$1"
}
no_dist_left() { [ ! -e "$DIST" ] && [ -z "$(find "$WORK" -maxdepth 1 -name '.make-dist.*')" ]; }
build_hashes() { sha256sum "$SCR" "$SCR86"; }

# ---------------------------------------------------------------- signed
BEFORE=$(build_hashes)
# The signing tools' command lines, as anyone could see them, from stand-ins that note their
# arguments and run the real tool.
mkdir "$WORK/shims"
for tool in osslsigncode openssl; do
  printf '#!/bin/sh\necho "$*" >>"%s"\nexec %s "$@"\n' "$WORK/command-lines" "$(command -v $tool)" >"$WORK/shims/$tool"
  chmod +x "$WORK/shims/$tool"
done
PATH="$WORK/shims:$PATH" make_dist "$WORK/signed.log" SIGN_PKCS12="$CA/signer.pfx" SIGN_PASSWORD_FILE="$CA/password"
check "a signed make dist succeeds (exit $MAKE_EXIT)" [ "$MAKE_EXIT" -eq 0 ]
[ "$MAKE_EXIT" -eq 0 ] || cat "$WORK/signed.log" >&2
check "the signing tools ran ($(grep -c . "$WORK/command-lines") times), the password on none of their command lines" \
  sh -c "grep -q '^sign ' '$WORK/command-lines' && ! grep -qF -f '$CA/password' '$WORK/command-lines'"
check "the password is in no output" shows_no_password "$WORK/signed.log"
check "the build's savers keep their bytes" [ "$(build_hashes)" = "$BEFORE" ]
check "SHA256SUMS lists the three files, and they match" sh -c \
  "cd '$DIST' && [ \$(wc -l <SHA256SUMS) -eq 3 ] && sha256sum --quiet -c SHA256SUMS"

unzip -q "$DIST/Vantrel-$VERSION.zip" -d "$WORK/zip"
for arch in x64 x86; do
  msiextract -C "$WORK/msi-$arch" "$DIST/Vantrel-$VERSION-$arch.msi" >/dev/null
  check "the $arch package verifies" verifies "$DIST/Vantrel-$VERSION-$arch.msi"
  check "the zip's $arch saver verifies" verifies "$WORK/zip/$arch/Vantrel.scr"
  inside=$(find "$WORK/msi-$arch" -name Vantrel.scr)
  check "the saver inside the $arch package verifies" verifies "$inside"
  check "the $arch package installs the zip's saver" cmp -s "$inside" "$WORK/zip/$arch/Vantrel.scr"
done
SIGNED64="$WORK/zip/x64/Vantrel.scr" SIGNED86="$WORK/zip/x86/Vantrel.scr"

changed() { # <file> <copy>: the copy with its middle byte changed
  cp "$1" "$2"
  at=$(($(stat -c %s "$2") / 2))
  byte=$(od -An -tu1 -j"$at" -N1 "$2" | tr -d ' ')
  printf "\\$(printf '%03o' $(((byte + 1) % 256)))" | dd of="$2" bs=1 seek="$at" conv=notrunc 2>/dev/null
}
changed "$SIGNED64" "$WORK/changed.scr"
changed "$DIST/Vantrel-$VERSION-x64.msi" "$WORK/changed.msi"
check "a saver with one byte changed fails to verify" sh -c "! osslsigncode verify -CAfile '$CA/ca.pem' -in '$WORK/changed.scr' >/dev/null 2>&1"
check "a package with one byte changed fails to verify" sh -c "! osslsigncode verify -CAfile '$CA/ca.pem' -in '$WORK/changed.msi' >/dev/null 2>&1"

# The signature is added to the file, not into it: the same checks hold for the signed savers.
version_block() { wrestool -x --raw --type=16 --name=1 "$1" | sha256sum; }
check "the signed savers' version blocks are the build's" sh -c \
  "[ '$(version_block "$SIGNED64")' = '$(version_block "$SCR")' ] && [ '$(version_block "$SIGNED86")' = '$(version_block "$SCR86")' ]"
check "the signed savers say version $VERSION" sh -c \
  "[ \"\$('$ROOT/tools/dist/scr-version.sh' '$SIGNED64') \$('$ROOT/tools/dist/scr-version.sh' '$SIGNED86')\" = '$VERSION $VERSION' ]"
check "the signed savers import system DLLs only" "$ROOT/tests/bench/check-binaries.sh" "$SIGNED64" "$SIGNED86"
check "the signed 64-bit saver is hardened" "$ROOT/tests/bench/check-hardening.sh" x86_64-w64-mingw32-objdump "$SIGNED64" x64
check "the signed 32-bit saver is hardened" "$ROOT/tests/bench/check-hardening.sh" i686-w64-mingw32-objdump "$SIGNED86" x86

# ---------------------------------------------------------------- under Wine
"$WINE" wineboot -i </dev/null >/dev/null 2>&1
"$WINESERVER" -p </dev/null >/dev/null 2>&1 || true
"$WINE" wineboot </dev/null >/dev/null 2>&1
check "the signed savers' manifests" "$ROOT/tests/bench/check-manifest.sh" "$SIGNED64" "$SIGNED86" "$BUILD/dpi_probe.exe"

# msiexec may end with 1618 (another installation still ends; it arrives as 82): again then.
MSI_EXIT=82
for _ in 1 2 3 4 5 6 7 8 9 10; do
  [ "$MSI_EXIT" -eq 82 ] || break
  MSI_EXIT=0
  "$WINE" msiexec /i "$DIST/Vantrel-$VERSION-x64.msi" /qn </dev/null >/dev/null 2>&1 || MSI_EXIT=$?
  [ "$MSI_EXIT" -ne 82 ] || sleep 1
done
INSTALLED="$WINEPREFIX/drive_c/windows/system32/Vantrel.scr"
check "the signed x64 package installs (exit $MSI_EXIT)" [ "$MSI_EXIT" -eq 0 ]
installed_signed() { cmp -s "$INSTALLED" "$SIGNED64" && verifies "$INSTALLED"; }
check "the installed saver is the signed one, and verifies" installed_signed

xdotool mousemove 500 400
"$WINE" 'C:\windows\system32\Vantrel.scr' /s </dev/null >/dev/null 2>&1 &
pid=$!
out=$("$WINE" "$PROBE" saver 15000 | tr -d '\r')
check "the installed signed saver opens its full-screen window ($out)" sh -c "echo '$out' | grep -q 'topmost=1 popup=1 count=1'"
drawn() { # the clock is on the screen
  for _ in $(seq 30); do
    import -window root "$WORK/shot.png"
    [ "$(convert "$WORK/shot.png" -colorspace Gray -format '%[fx:mean>0.02]' info:)" = 1 ] && return 0
    sleep 0.5
  done
  return 1
}
check "the installed signed saver draws its clock" drawn
xdotool key a
wait_exit $pid 10
check "a key closes it (exit $EXITED)" [ "$EXITED" = 0 ]
stop $pid

# ---------------------------------------------------------------- failures, and unsigned
make_dist "$WORK/wrong.log" SIGN_PKCS12="$CA/signer.pfx" SIGN_PASSWORD_FILE="$CA/wrong"
check "a wrong password stops make dist (exit $MAKE_EXIT)" [ "$MAKE_EXIT" -ne 0 ]
check "and says so" grep -q "make-dist.sh: the password in $CA/wrong does not open $CA/signer.pfx: wrong password" "$WORK/wrong.log"
check "and shows no password" shows_no_password "$WORK/wrong.log"
check "and leaves no dist, not even the one before" no_dist_left

make_dist "$WORK/missing.log" SIGN_PKCS12="$CA/none.pfx" SIGN_PASSWORD_FILE="$CA/password"
check "a missing certificate stops make dist (exit $MAKE_EXIT)" [ "$MAKE_EXIT" -ne 0 ]
check "and says so" grep -q "make-dist.sh: cannot read the certificate $CA/none.pfx (SIGN_PKCS12)" "$WORK/missing.log"
check "and leaves no dist" no_dist_left

# No network here: a timestamp server that does not answer shows that the URL reaches the signer.
make_dist "$WORK/timestamp.log" SIGN_PKCS12="$CA/signer.pfx" SIGN_PASSWORD_FILE="$CA/password" \
  SIGN_TIMESTAMP_URL=http://127.0.0.1:9/
check "a timestamp server that does not answer stops make dist (exit $MAKE_EXIT)" [ "$MAKE_EXIT" -ne 0 ]
check "and says so" sh -c "grep -q 'timestamping failed' '$WORK/timestamp.log' && grep -q '^make-dist.sh: signing .* failed' '$WORK/timestamp.log'"
check "and leaves no dist" no_dist_left

make_dist "$WORK/unsigned.log"
check "make dist without a certificate succeeds (exit $MAKE_EXIT)" [ "$MAKE_EXIT" -eq 0 ]
check "and says in one line that nothing is signed" [ "$(grep -c 'not signed' "$WORK/unsigned.log")" -eq 1 ]
check "the unsigned package has no signature" sh -c \
  "! osslsigncode verify -CAfile '$CA/ca.pem' -in '$DIST/Vantrel-$VERSION-x64.msi' >/dev/null 2>&1"
check "the unsigned zip holds the build's savers" sh -c \
  "unzip -q -d '$WORK/unsigned' '$DIST/Vantrel-$VERSION.zip' && cmp -s '$WORK/unsigned/x64/Vantrel.scr' '$SCR' && cmp -s '$WORK/unsigned/x86/Vantrel.scr' '$SCR86'"
check "SHA256SUMS matches the unsigned files" sh -c "cd '$DIST' && sha256sum --quiet -c SHA256SUMS"

finish
