#!/bin/sh
# Two clean clones of the last commit, built one after the other in folders of different names,
# give byte-identical savers (64-bit and 32-bit) and an identical unsigned zip, and no saver
# holds the path of the folder it was built in. Their packages differ only in what changes with
# every build: the product code and the package code (a Windows Installer package is new each
# time: a rebuild must replace the installed one), and the summary's creation and save times,
# which wixl stamps. Run by `make dist-check`; it builds both savers twice.
# usage: reproducible.sh
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
commit=$(git -C "$root" rev-parse HEAD)
WORK=$(mktemp -d /tmp/vantrel-reproducible.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
trap 'exit 1' INT TERM
FAILURES=0
fail() { echo "FAIL: $*" >&2; FAILURES=$((FAILURES + 1)); }
pass() { echo "ok: $*"; }

build() { # <folder>: a clone of the commit, its two savers (no tests) and its unsigned packages
  git clone -q "$root" "$1"
  git -C "$1" checkout -q "$commit"
  for preset in windows-x64 windows-x86; do
    (cd "$1" && cmake --preset "$preset" -DVANTREL_TESTS=OFF >/dev/null && cmake --build "build/$preset" --target Vantrel >/dev/null)
  done
  "$1/tools/dist/make-dist.sh" "$1/build/windows-x64" "$1/build/windows-x86" "$1/dist" >/dev/null
}
echo "building $commit in $WORK/first"
build "$WORK/first"
echo "building $commit in $WORK/second-clone"
build "$WORK/second-clone"

version=$("$root/tools/dist/scr-version.sh" "$WORK/first/build/windows-x64/Vantrel.scr")
for file in build/windows-x64/Vantrel.scr build/windows-x86/Vantrel.scr "dist/Vantrel-$version.zip"; do
  a=$(sha256sum <"$WORK/first/$file" | cut -d' ' -f1)
  b=$(sha256sum <"$WORK/second-clone/$file" | cut -d' ' -f1)
  if [ "$a" = "$b" ]; then pass "$file: the same in both ($a)"; else fail "$file: $a in one, $b in the other"; fi
done
for clone in first second-clone; do
  for arch in x64 x86; do
    file="$WORK/$clone/build/windows-$arch/Vantrel.scr"
    if strings -a "$file" | grep -qF "$WORK"; then fail "$file holds its build path"; else pass "no build path in $clone's $arch saver"; fi
  done
done

dump() { # <package>: its summary, every table's rows and every stream's hash, one a line
  # NOTE: msiinfo export writes a table's binary values into a folder of the table's name,
  # in the current folder: here the work folder.
  cd "$WORK" || return
  msiinfo suminfo "$1" | sed 's/^/summary /'
  for table in $(msiinfo tables "$1"); do msiinfo export "$1" "$table" | tr -d '\r' | sed "s/^/$table /"; done
  # NOTE: the summary's stream is called "\005SummaryInformation"; the control character goes.
  for stream in $(msiinfo streams "$1"); do
    echo "stream $(printf '%s' "$stream" | tr -d '[:cntrl:]') $(msiinfo extract "$1" "$stream" | sha256sum | cut -d' ' -f1)"
  done
}
# What may differ: the package code (Revision number, property 9 of the summary), the creation
# and save times (12, 13), so the summary's stream, and the product code. Not the cabinet.
allowed="summary Revision|summary Created:|summary Last|_SummaryInformation 9|_SummaryInformation 12|_SummaryInformation 13|stream SummaryInformation|Property ProductCode"
for arch in x64 x86; do
  dump "$WORK/first/dist/Vantrel-$version-$arch.msi" >"$WORK/$arch.first"
  dump "$WORK/second-clone/dist/Vantrel-$version-$arch.msi" >"$WORK/$arch.second"
  differ=$(diff -a "$WORK/$arch.first" "$WORK/$arch.second" | sed -n 's/^< //p' | awk -F'[ \t]' '{ print $1, $2 }' | sort -u)
  echo "$arch package, what differs between the two builds:"
  diff -a "$WORK/$arch.first" "$WORK/$arch.second" | sed -n 's/^[<>] /  /p'
  unexpected=$(echo "$differ" | grep -Ev "^($allowed)\$" || true)
  if [ -z "$unexpected" ]; then pass "$arch package: only the codes and times differ"; else fail "$arch package: $(echo $unexpected) differ too"; fi
  echo "$differ" | grep -qx 'Property ProductCode' && echo "$differ" | grep -qx '_SummaryInformation 9' ||
    fail "$arch package: the two builds have the same product or package code"
done

[ "$FAILURES" -eq 0 ] || { echo "$FAILURES check(s) failed" >&2; exit 1; }
echo "all checks passed"
