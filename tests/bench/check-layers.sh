#!/bin/sh
# The product's folders are layers, lowest first: assets clocks settings shell. A file may
# include its own layer's headers and those of the layers below it, never one above: assets/
# nothing of clocks/, settings/ or shell/; clocks/ nothing of settings/ or shell/; settings/
# nothing of shell/. An include names a file from the root ("clocks/Clock.h"), from its own
# folder ("resource_ids.h" in a resource script), or a header that the build makes from a
# template of the same name plus .in ("gl_api.h" from assets/gl_api.h.in); each counts as the
# layer of the file it names. Prints every include that climbs, and fails on any.
# usage: check-layers.sh <source root>
set -eu
[ $# -eq 1 ] || { echo "usage: check-layers.sh <source root>" >&2; exit 2; }
root=$1
layers="assets clocks settings shell"
cd "$root"

rank() {
  n=0
  for layer in $layers; do
    [ "$layer" = "$1" ] && { echo $n; return; }
    n=$((n + 1))
  done
  echo -1
}

# The layer of the file that an include in $1 names as $2, or nothing for a file not ours.
target_layer() {
  dir=$(dirname "$1")
  if [ -e "$dir/$2" ]; then
    named=$dir/$2
  elif [ -e "$2" ]; then
    named=$2
  else
    named=$(find $layers -name "$(basename "$2").in" | head -n 1)
  fi
  [ -n "$named" ] || return 0
  # Relative parts ("../shell/x.h") resolve against the root.
  named=$(realpath -m --relative-to=. "$named")
  echo "${named%%/*}"
}

includes=$(mktemp)
trap 'rm -f "$includes"' EXIT
status=0
files=0
for layer in $layers; do
  own=$(rank "$layer")
  for file in $(find "$layer" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.in' -o -name '*.rc' \) | sort); do
    files=$((files + 1))
    # "#include" with quotes or angle brackets, as the compiler and the resource compiler read it.
    sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]\([^>"]*\)[>"].*/\1/p' "$file" >"$includes"
    while read -r included; do
      to=$(target_layer "$file" "$included")
      [ -n "$to" ] || continue
      if [ "$(rank "$to")" -gt "$own" ]; then
        echo "$file includes $included: $layer/ is below $to/ (layers, lowest first: $layers)" >&2
        status=1
      fi
    done <"$includes"
  done
done
[ "$files" -gt 0 ] || { echo "no source files under $root" >&2; exit 1; }
[ $status -ne 0 ] || echo "$files files: no include climbs (layers, lowest first: $layers)"
exit $status
