#!/bin/sh
# The hack's options file for xscreensaver-settings against the program itself: the file is
# well-formed XML; its settings are exactly those that `vantrel -help` lists in its first part
# (one line a setting, its options first, its default last in brackets), each with the same
# default, the same values or range; every command line that the file can make is one that
# the program accepts (it reads its options before it opens the display, so without a display
# it ends with 1, never with 2, the status of a bad option); and a number just outside a
# slider's range is refused with 2 and one line that names the option.
# usage: options_file.sh <vantrel program> <vantrel.xml>
set -eu
[ $# -eq 2 ] || { echo "usage: options_file.sh <vantrel program> <vantrel.xml>" >&2; exit 2; }
program=$1 xml=$2
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
FAILURES=0
fail() { echo "FAIL: $*" >&2; FAILURES=$((FAILURES + 1)); }

xmlstarlet val -q -w "$xml" || { echo "FAIL: $xml is not well-formed XML" >&2; exit 1; }

# The program's settings, one a line: "<name> <default> <value form> <options...>", the name
# being the first option without its dashes, the value form "-" for a switch.
"$program" -help >"$OUT/help" || { echo "FAIL: $program -help ended with $?" >&2; exit 1; }
awk 'part == 0 && /^$/ { part = 1; next }
     part == 1 && /^$/ { exit }
     part == 1 {
       n = 0; form = "-"
       for (i = 1; i <= NF && $i ~ /^-/; i++) { o = $i; sub(/,$/, "", o); sub(/^-+/, "", o); names[++n] = o }
       if (n < NF && $(n + 1) !~ /^-/ && n == 1) form = $(n + 1)
       d = $NF; gsub(/[()]/, "", d)
       line = names[1] " " d " " form
       for (i = 1; i <= n; i++) line = line " " names[i]
       print line
     }' "$OUT/help" | sort >"$OUT/program"
[ -s "$OUT/program" ] || { echo "FAIL: no settings in $program -help" >&2; exit 1; }

# The file's settings, one a line: "<name> <default> <values>" from each widget, where the name
# is the option the widget sets, without its dashes and "no-".
field() { xmlstarlet sel -t -m "$1" -v "$2" -n "$xml"; }
{
  field '//boolean' 'concat(@id, " ", @arg-set, "|", @arg-unset)' | awk '{
    split($2, a, "|"); set = a[1]; unset = a[2]
    if ((set == "") == (unset == "")) { print $1 " boolean-with-both-or-neither"; next }
    o = set != "" ? set : unset; sub(/^-+/, "", o); sub(/^no-/, "", o)
    print o, (set != "" ? "off" : "on"), "-" }'
  field '//select' 'concat(count(option[not(@arg-set)]), " ", option[@arg-set][1]/@arg-set)' | awk '{
    o = $2; sub(/^-+/, "", o); print o, "defaults:" $1, "select" }'
  field '//number' 'concat(@arg, " ", @default, " ", @low, "..", @high)' | awk '{
    o = $1; sub(/^-+/, "", o); print o, $3, $4 }'
  field '//string' '@arg' | awk '{ o = $1; sub(/^-+/, "", o); print o, "-", "string" }'
} | sort >"$OUT/file"

# The same settings on both sides.
cut -d' ' -f1 "$OUT/program" >"$OUT/program.names"
cut -d' ' -f1 "$OUT/file" >"$OUT/file.names"
if ! diff "$OUT/program.names" "$OUT/file.names" >"$OUT/names.diff"; then
  fail "the settings differ (< the program's, > the file's):"
  cat "$OUT/names.diff" >&2
fi

# Each of the file's settings against the program's.
while read -r name default form; do
  line=$(awk -v n="$name" '$1 == n' "$OUT/program")
  [ -n "$line" ] || continue
  set -- $line
  pdefault=$2 pform=$3
  case $form in
    -) # a switch: the program has it and its "no-" form, and the same default
      echo "$line" | grep -q " no-$name\( \|$\)" || fail "$name: the program has no -no-$name"
      [ "$default" = "$pdefault" ] || fail "$name: $default by default in the file, $pdefault in the program" ;;
    select) # one choice without an option, the default; the program's values are the others and it
      [ "$default" = defaults:1 ] || fail "$name: the menu has ${default#defaults:} choices without an option, not 1"
      values=$(field "//select/option[substring-after(@arg-set, '$name ') != '']" 'substring-after(@arg-set, " ")' |
        { cat; echo "$pdefault"; } | sort | tr '\n' '|')
      [ "$values" = "$(echo "$pform" | tr '|' '\n' | sort | tr '\n' '|')" ] ||
        fail "$name: the menu gives ${values%|} with the default, the program takes $pform" ;;
    string) # left empty, it gives no option: its label says what the program takes then
      label=$(field "//string[substring-after(@arg, '$name ') != '']" '@_label')
      case $label in *"$pdefault"*) ;; *) fail "$name: the label \"$label\" does not name the default $pdefault" ;; esac ;;
    *) # a number: the same range and default
      [ "$form" = "$pform" ] || fail "$name: the file's range is $form, the program's $pform"
      [ "$default" = "$pdefault" ] || fail "$name: $default by default in the file, $pdefault in the program" ;;
  esac
done <"$OUT/file"

# Every option the file can put on the command line, and the strings with the program's
# defaults, are accepted: without a display the program ends with 1 once it has read them.
accepted() { # <arguments...>
  env -u DISPLAY -u XSCREENSAVER_WINDOW "$program" "$@" >/dev/null 2>"$OUT/err" && status=0 || status=$?
  [ "$status" = 1 ] || { fail "$program $*: exit $status, not 1 (no display): $(cat "$OUT/err")"; return 0; }
}
field '//boolean' '@arg-set|@arg-unset' >"$OUT/switches"
field '//select/option' '@arg-set' >>"$OUT/switches"
while read -r args; do
  [ -z "$args" ] || accepted $args
done <"$OUT/switches"
refused() { # <option> <value>
  env -u DISPLAY -u XSCREENSAVER_WINDOW "$program" "$1" "$2" >/dev/null 2>"$OUT/err" && status=0 || status=$?
  if [ "$status" != 2 ] || [ "$(wc -l <"$OUT/err")" != 1 ] || ! grep -q -- "$1" "$OUT/err"; then
    fail "$program $1 $2: exit $status, not 2 with one line naming $1: $(cat "$OUT/err")"
  fi
}
field '//number' 'concat(@arg, " ", @low, " ", @high, " ", @default)' >"$OUT/numbers"
while read -r option value low high default; do
  for v in "$low" "$high" "$default"; do accepted "$option" "$v"; done
  refused "$option" $((low - 1))
  refused "$option" $((high + 1))
done <"$OUT/numbers"
field '//string' '@arg' >"$OUT/strings"
while read -r option value; do
  accepted "$option" "$(awk -v n="$(echo "$option" | sed "s/^-*//")" '$1 == n { print $2 }' "$OUT/program")"
done <"$OUT/strings"
# The check itself tells a refused option from an accepted one.
env -u DISPLAY "$program" -no-such-option >/dev/null 2>&1 && status=0 || status=$?
[ "$status" = 2 ] || fail "an unknown option ends with $status, not 2"

if [ "$FAILURES" -ne 0 ]; then
  echo "$FAILURES check(s) failed" >&2
  exit 1
fi
echo "the options file has the program's $(wc -l <"$OUT/program") settings, each with its default and values"
