#!/bin/sh
# A Windows program is loaded at a random address (ASLR: a movable image with its relocations,
# high-entropy addresses on x64) with non-executable data (DEP), and none of its sections is
# both writable and executable.
# usage: check-hardening.sh <objdump> <program> [x64]
set -eu
objdump=$1 file=$2 arch=${3:-x86}
status=0
fail() { echo "$file: $*" >&2; status=1; }

flags=$("$objdump" -p "$file" | awk '/^DllCharacteristics/ { on = 1; next } on && /^[ \t]/ { print $1; next } { on = 0 }')
has_flag() { echo "$flags" | grep -qx "$1"; }
has_flag DYNAMIC_BASE || fail "not movable (no DYNAMIC_BASE): ASLR is off"
has_flag NX_COMPAT || fail "no NX_COMPAT: DEP is off"
if [ "$arch" = x64 ]; then
  has_flag HIGH_ENTROPY_VA || fail "no HIGH_ENTROPY_VA: only low addresses are chosen"
fi
# A movable image without relocations is loaded at its preferred address all the same.
"$objdump" -h "$file" | grep -q ' \.reloc ' || fail "no .reloc section: the loader cannot move it"

# objdump -h: a section's flags follow on the next line; READONLY is absent when it is writable.
wx=$("$objdump" -h "$file" | awk '/^ *[0-9]+ / { name = $2; next }
  name != "" { if ($0 ~ /CODE/ && $0 !~ /READONLY/) print name; name = "" }')
[ -z "$wx" ] || fail "writable and executable: $(echo $wx)"

[ $status -ne 0 ] || echo "$file: ASLR$( [ "$arch" = x64 ] && echo ' (high entropy)'), DEP, no writable code"
exit $status
