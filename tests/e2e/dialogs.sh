#!/bin/sh
# The configuration dialog and the About box, end to end with the real Vantrel.scr: what /c
# shows in French and in English (the language from the locale), the About box it opens, the
# tab order, screenshots of both dialogs in both languages; the dialog in the eight other
# languages and the contact sheet of all ten (config-dialogs.png); a choice stored with OK and
# taken by the next full-screen start (the Westminster clock, no quarter chime with quarters off); and
# the same through /c:<hwnd> with a window of another program as the owner.
. "$(dirname "$0")/lib/e2e.sh"
DPROBE="$BUILD/dialog_probe.exe"
OUT="$BUILD/e2e-dialogs"
rm -rf "$OUT"
mkdir -p "$OUT"
[ -x "$SCAN" ] || { echo "build/native/soundscan is missing (make native)" >&2; exit 1; }
e2e_bench "$OUT"

# Runs the probe's actions on the open configuration dialog; its output, line ends trimmed.
probe() { "$WINE" "$DPROBE" config 15000 "$@" | tr -d '\r'; }
# The value of <key>= in the probe's output.
field() { echo "$1" | tr ' ' '\n' | sed -n "s/^$2=//p" | head -n 1; }
# Screenshot of a rectangle of the screen ("x,y,width,height"), once two in a row are the same:
# a dialog that has just opened may still be painting its controls.
shot() { # <rect> <file>
  set -- "$(echo "$1" | tr ',' ' ')" "$2"
  # shellcheck disable=SC2086
  set -- $1 "$2"
  import -window root -crop "${3}x${4}+${1}+${2}" +repage "$5"
  for _ in $(seq 50); do
    sleep 0.3
    import -window root -crop "${3}x${4}+${1}+${2}" +repage "$5.next.png"
    if [ "$(compare -metric AE "$5" "$5.next.png" null: 2>&1)" = 0 ]; then
      rm -f "$5.next.png"
      return 0
    fi
    mv "$5.next.png" "$5"
  done
}
# The settings key as reg prints it, without its blank lines and line ends.
stored() { "$WINE" reg query "$KEY" 2>/dev/null | tr -d '\r' | grep -v '^$' || true; }

reg_reset

# French first, with nothing stored: the defaults, the About box, the tab order with
# Westminster chosen; Escape stores nothing.
LC_ALL=fr_FR.UTF-8 "$WINE" "$SCR" /c >/dev/null 2>&1 &
pid=$!
e2e_track $pid
out=$(probe state rect)
echo "$out"
check "French: nothing stored shows Vantrel, all boxes checked, quarters disabled" \
  [ "$(echo "$out" | head -n 1)" = "selection=0 checked=11111 enabled=11011" ]
shot "$(field "$out" client)" "$OUT/config-dialog-fr.png"
out=$(probe about)
echo "$out"
check "French: the About box is 'A propos de Vantrel', owned, at the dialog's client origin" \
  sh -c "echo '$out' | grep -q '^about=A propos de Vantrel owner=1 origin=1 '"
shot "$(field "$out" client)" "$OUT/about-box-fr.png"
before=$(stored)
out=$(probe about-ok choose 1 click 1005 state tab escape)
echo "$out"
check "French: Westminster enables every box" sh -c "echo '$out' | grep -q 'selection=1 checked=11011 enabled=11111'"
check "French: Tab goes 1003, 1005, 1004" [ "$(field "$out" tab)" = "1003,1005,1004" ]
wait_exit $pid 10
check "French: Escape ends the saver with 0" [ "$EXITED" = 0 ]
check "French: Escape stores nothing" [ "$(stored)" = "$before" ]

# English: the same, then Westminster with the quarters off stored with OK.
"$WINE" "$SCR" /c >/dev/null 2>&1 &
pid=$!
e2e_track $pid
out=$(probe state rect)
echo "$out"
check "English: nothing stored shows Vantrel, all boxes checked, quarters disabled" \
  [ "$(echo "$out" | head -n 1)" = "selection=0 checked=11111 enabled=11011" ]
shot "$(field "$out" client)" "$OUT/config-dialog-en.png"
out=$(probe about)
echo "$out"
check "English: the About box is 'About Vantrel', owned, at the dialog's client origin" \
  sh -c "echo '$out' | grep -q '^about=About Vantrel owner=1 origin=1 '"
shot "$(field "$out" client)" "$OUT/about-box-en.png"
out=$(probe about-ok choose 1 click 1005 state tab ok)
echo "$out"
check "English: Westminster with the quarters off" sh -c "echo '$out' | grep -q 'selection=1 checked=11011 enabled=11111'"
check "English: Tab goes 1003, 1004, 1005" [ "$(field "$out" tab)" = "1003,1004,1005" ]
wait_exit $pid 10
check "English: OK ends the saver with 0" [ "$EXITED" = 0 ]
stored | tee "$OUT/stored.txt"
check "OK stored Westminster with the quarters off and every other box on" awk '
  $1 == "Clock" { v[$1] = $3 } $1 == "TicTac" { v[$1] = $3 } $1 == "Bell" { v[$1 " " $2] = $4 }
  $1 == "Disable" { v["monitor"] = $7 }
  END { exit !(v["Clock"] == "0x1" && v["Bell hours"] == 1 && v["Bell half-hours"] == 1 &&
               v["Bell quart-hours"] == 0 && v["TicTac"] == 1 && v["monitor"] == 1) }' "$OUT/stored.txt"

# The other languages, each from its locale as a user's would be: the dialog opens with what is
# stored, in that language's template, and Escape leaves it. With English and French, the
# screenshots make the contact sheet of the dialog in every language.
for language in de_DE:German es_ES:Spanish it_IT:Italian pt_BR:Portuguese nl_NL:Dutch pl_PL:Polish \
  ja_JP:Japanese zh_CN:Chinese; do
  locale=${language%%:*}
  name=${language#*:}
  LC_ALL=$locale.UTF-8 "$WINE" "$SCR" /c >/dev/null 2>&1 &
  pid=$!
  e2e_track $pid
  out=$(probe state rect)
  echo "$out"
  check "$name: the dialog shows Westminster with the quarters off, as stored" \
    [ "$(echo "$out" | head -n 1)" = "selection=1 checked=11011 enabled=11111" ]
  shot "$(field "$out" client)" "$OUT/config-dialog-$locale.png"
  probe escape >/dev/null
  wait_exit $pid 10
  check "$name: Escape ends the saver with 0" [ "$EXITED" = 0 ]
done
cp "$OUT/config-dialog-en.png" "$OUT/config-dialog-en_US.png"
cp "$OUT/config-dialog-fr.png" "$OUT/config-dialog-fr_FR.png"
# Each screenshot with its language's name under it, two to a row.
sheet=""
for language in en_US:English fr_FR:French de_DE:German es_ES:Spanish it_IT:Italian \
  "pt_BR:Brazilian Portuguese" nl_NL:Dutch pl_PL:Polish ja_JP:Japanese "zh_CN:Simplified Chinese"; do
  locale=${language%%:*}
  convert "$OUT/config-dialog-$locale.png" -background white -font DejaVu-Sans -pointsize 13 \
    label:"${language#*:}" -gravity center -append "$OUT/labelled-$locale.png"
  sheet="$sheet $OUT/labelled-$locale.png"
done
# shellcheck disable=SC2086
montage $sheet -background white -tile 2x -geometry +10+8 "$OUT/config-dialogs.png"
check "the contact sheet of the ten languages is made" [ -s "$OUT/config-dialogs.png" ]

# The next full-screen start shows the Westminster clock and, with the quarters off, plays no
# quarter chime at 10:15; ticks go on. The recording is scanned for the melody's opening.
sox "$SOUNDS/137.wav" "$OUT/137-opening.wav" trim 0 1.2
keep_sink_running
xdotool mousemove 500 400
run_quarter() { # <name>: the saver from 10:14:55 to about 10:15:06, recorded, then scanned
  record_start "$OUT/$1.wav"
  saver_start "2026-03-03 10:14:55"
  sleep 3
  import -window root "$OUT/$1.png"
  sleep 8
  saver_close
  record_stop
  "$SCAN" "$OUT/$1.wav" tic="$SOUNDS/141.wav" tac="$SOUNDS/135.wav" quarter="$OUT/137-opening.wav" \
    >"$OUT/$1.txt"
  cat "$OUT/$1.txt"
}
# The Westminster dial: white around its centre, canvas (319, 162), where the bird clock has its
# dark wooden door; 100 by 100 screen pixels inside the dial's ring of numerals.
dial_is_white() { # <screenshot>
  [ "$(convert "$1" -crop 100x100+460+209 -colorspace gray -format '%[fx:mean>0.6]' info:)" = 1 ]
}
# The melody's opening scores 0.95 and more on a quiet machine, down to 0.74 when the machine is
# so busy that the playback stutters; nothing else that plays here comes near 0.7.
quarter_heard() { awk '$2 == "quarter" && $3 >= 0.7 { q = 1 } END { exit !q }' "$OUT/$1.txt"; }
ticks_heard() { awk '$2 == "tic" { t++ } $2 == "tac" { a++ } END { exit !(t >= 4 && a >= 4) }' "$OUT/$1.txt"; }

run_quarter no-quarters
check "the saver shows the Westminster clock" dial_is_white "$OUT/no-quarters.png"
check "quarters off: no quarter chime at 10:15" sh -c "! awk '\$2 == \"quarter\" && \$3 >= 0.7 { f = 1 } END { exit !f }' '$OUT/no-quarters.txt'"
check_retake "quarters off: the ticks go on" "run_quarter no-quarters" ticks_heard no-quarters

# Through /c:<hwnd>: the dialog is owned by the given window, shows what is stored, and OK
# stores the quarters switched back on, which the next start plays at 10:15.
scr_win=$("$WINE" winepath -w "$SCR" | tr -d '\r')
out=$("$WINE" "$DPROBE" owned "$scr_win" state click 1005 state ok | tr -d '\r')
echo "$out"
check "/c:<hwnd>: the dialog is owned by that window, which it disables" \
  sh -c "echo '$out' | grep -q '^owner=1 owner_disabled=1'"
check "/c:<hwnd>: it shows what OK stored" sh -c "echo '$out' | sed -n 2p | grep -q 'selection=1 checked=11011 enabled=11111'"
check "/c:<hwnd>: OK ends the saver with 0 and gives the owner back" \
  sh -c "echo '$out' | grep -q '^saver_ended=1 exit=0 owner_enabled=1'"
check "/c:<hwnd>: OK stored the quarters on" sh -c "'$WINE' reg query '$KEY' /v 'Bell quart-hours' | grep -q 'REG_SZ *1'"
run_quarter quarters
check_retake "quarters on: the quarter chime at 10:15" "run_quarter quarters" quarter_heard quarters
check "the saver still shows the Westminster clock" dial_is_white "$OUT/quarters.png"

reg_reset
finish
