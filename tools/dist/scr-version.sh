#!/bin/sh
# Prints the file version of a built Vantrel.scr (such as 4.3.3.1), read from its version block.
# usage: scr-version.sh <Vantrel.scr>
set -eu
[ $# -eq 1 ] || { echo "usage: scr-version.sh <Vantrel.scr>" >&2; exit 2; }
block=$(mktemp)
trap 'rm -f "$block"' EXIT
wrestool -x --raw --type=16 --name=1 "$1" >"$block"
[ -s "$block" ] || { echo "scr-version.sh: $1 has no version block" >&2; exit 1; }
# The fixed part follows the "VS_VERSION_INFO" key at byte 40: its signature 0xFEEF04BD, the
# structure version, then the file version as two 32-bit words, each its high half first.
# shellcheck disable=SC2046
set -- $(od -An -tx4 -j40 -N4 "$block") $(od -An -tu2 -j48 -N8 "$block")
[ "${1:-}" = feef04bd ] && [ $# -eq 5 ] || { echo "scr-version.sh: $1: the version block has no fixed part" >&2; exit 1; }
echo "$3.$2.$5.$4"
