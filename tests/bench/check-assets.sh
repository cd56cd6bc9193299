#!/bin/sh
# The committed assets must be exactly what the generator makes from today's sources.
# usage: check-assets.sh <assetgen> <source dir>
set -eu
gen=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$gen" --out "$tmp"
status=0
for kind in art sounds; do
  if ! diff -r "$src/assets/$kind" "$tmp/$kind"; then
    echo "assets/$kind differs from a fresh generation: run 'make assets' and commit" >&2
    status=1
  fi
done
exit $status
