#!/bin/sh
# The real Vantrel.scr in a hostile environment: no sound device at all (no sound server), a
# temporary directory that cannot be written (and then a current directory that cannot be
# written either), and a settings key whose values have every registry type and odd sizes.
# Each time the saver starts two seconds before noon (faked), so that its call or chime runs
# too; it must come up, draw, show no message box, stay silent where the settings say so, and
# close on a key with exit code 0, leaving no process behind.
. "$(dirname "$0")/lib/e2e.sh"
OUT="$BUILD/e2e-hostile"
rm -rf "$OUT"
mkdir -p "$OUT/cwd"
PROBE_PROCESS="$BUILD/process_probe.exe"
[ -x "$SCAN" ] || { echo "build/native/soundscan is missing (make native)" >&2; exit 1; }
FAKE_TIME_FILE="$OUT/faketime"

# One run: <label> <directory to start in> <recording or "">. Leaves the screenshot in
# $OUT/<label>.png; its file name has no spaces.
run_saver() {
  label=$1; directory=$2; recording=$3
  [ -z "$recording" ] || record_start "$recording"
  fake_now "2026-03-03 11:59:05"
  (cd "$directory" && faked "$WINE" "$SCR" /s) >/dev/null 2>&1 &
  saver_up "($label)"
  sleep 0.5
  fake_now "2026-03-03 11:59:58"
  sleep 5 # noon, and the call or chime under way
  import -window root "$OUT/$label.png"
  boxes=$("$WINE" "$PROBE_PROCESS" boxes | tr -d '\r')
  check "$label: no message box ($boxes)" [ "$boxes" = "no boxes" ]
  saver_close
  check "$label: a key closes the saver (exit $EXITED)" [ "$EXITED" = 0 ]
  check "$label: no saver is left" [ "$("$WINE" "$PROBE_PROCESS" count Vantrel.scr | tr -d '\r')" = 0 ]
  [ -z "$recording" ] || record_stop
}

# Mean difference (0 to 1) of two screenshots outside the pendulum's box, design x 250 to 390,
# y 300 to 480 (its swing depends on the moment of the screenshot).
difference() { # <a> <b>
  convert "$1" "$2" -fill black -draw "rectangle 400,480 624,768" -compose difference -composite \
    -colorspace gray -format '%[fx:mean]' info:
}

heard() { # <recording>: the known sounds in it, as labels
  "$SCAN" "$1" tic="$SOUNDS/141.wav" tac="$SOUNDS/135.wav" door="$SOUNDS/202.wav" call="$SOUNDS/203.wav" \
    melody="$SOUNDS/139.wav" | awk '{ printf "%s ", $2 }'
}

# --- No sound device: no sound server, and nothing that would start one.
VANTREL_NO_SOUND=1
export VANTREL_NO_SOUND
e2e_bench "$OUT"
unset VANTREL_NO_SOUND
xdotool mousemove 500 400
for clock in 0 1 2; do
  reg_reset
  reg_dword Clock "$clock"
  run_saver "no-sound-clock$clock" "$OUT/cwd" ""
  check "no sound, clock $clock: the clock is drawn" clock_matches "$OUT/no-sound-clock$clock.png" "$clock" any
done

# A temporary directory that exists but cannot be written, even by root: the loader's
# temporary files fall back to the current directory, and the picture is the same.
reg_reset
"$WINE" reg add 'HKCU\Environment' /v TEMP /t REG_SZ /d 'Z:\proc' /f >/dev/null
"$WINE" reg add 'HKCU\Environment' /v TMP /t REG_SZ /d 'Z:\proc' /f >/dev/null
run_saver "temp-unwritable" "$OUT/cwd" ""
diff=$(difference "$OUT/temp-unwritable.png" "$OUT/no-sound-clock0.png")
check "temporary directory not writable: the same picture (mean difference $diff)" \
  awk -v d="$diff" 'BEGIN { exit !(d < 0.01) }'
check "temporary directory not writable: no file left in the current directory ($(ls "$OUT/cwd"))" \
  [ -z "$(ls -A "$OUT/cwd")" ]
# Neither the temporary nor the current directory: no picture can be loaded, the saver still runs.
run_saver "nothing-writable" /proc ""
"$WINE" reg add 'HKCU\Environment' /v TEMP /t REG_SZ /d 'C:\users\root\Temp' /f >/dev/null
"$WINE" reg add 'HKCU\Environment' /v TMP /t REG_SZ /d 'C:\users\root\Temp' /f >/dev/null
bench_stop

# --- Settings values of every type, with sound: what is silent must stay silent.
e2e_bench "$OUT"
xdotool mousemove 500 400
reg_add() { # <name> <type> [data]
  if [ $# -gt 2 ]; then
    "$WINE" reg add "$KEY" /v "$1" /t "$2" /d "$3" /f >/dev/null 2>&1
  else
    "$WINE" reg add "$KEY" /v "$1" /t "$2" /f >/dev/null 2>&1
  fi || fail "reg add $1 $2"
}
long_zeros=$(printf '0%.0s' $(seq 70))
junk=$(head -c 4096 /dev/urandom | od -An -tx1 | tr -d ' \n')
# Clock 0 in a QWORD, ticking off (a DWORD 1 is not the character "1"), the bells on as a
# multi-string and an expandable string, and an unreadable long string for the monitor switch.
reg_reset
reg_add Clock REG_QWORD 0x500000000
reg_add TicTac REG_DWORD 1
reg_add "Bell hours" REG_MULTI_SZ '1\0x'
reg_add "Bell half-hours" REG_EXPAND_SZ '1%PATH%'
reg_add "Bell quart-hours" REG_BINARY
reg_add "Disable on monitor turn off" REG_SZ "$long_zeros"
reg_add "Junk binary" REG_BINARY "$junk"
reg_add Junk REG_NONE 00ff
reg_add "Clock " REG_SZ 2
run_saver "types-silent-ticks" "$OUT/cwd" "$OUT/types-silent-ticks.wav"
got=$(heard "$OUT/types-silent-ticks.wav")
echo "heard: $got"
check "odd types, ticking off: the bird calls" eval 'case " $got" in *" door "*) true ;; *) false ;; esac'
check "odd types, ticking off: no tick" eval 'case " $got" in *" tic "*|*" tac "*) false ;; *) true ;; esac'
check "odd types, ticking off: the clock is drawn" clock_matches "$OUT/types-silent-ticks.png" 0 any
# Clock 0 from an unreadable 65-byte value, ticking on from one binary byte, the hours bell off
# (a DWORD), the half-hours bell off (an empty string).
reg_reset
reg_add Clock REG_BINARY "$(printf '01%.0s' $(seq 65))"
reg_add TicTac REG_BINARY 31
reg_add "Bell hours" REG_DWORD 1
reg_add "Bell half-hours" REG_SZ ""
run_saver "types-silent-call" "$OUT/cwd" "$OUT/types-silent-call.wav"
got=$(heard "$OUT/types-silent-call.wav")
echo "heard: $got"
check "odd types, hours bell off: no call" eval 'case " $got" in *" door "*|*" call "*) false ;; *) true ;; esac'
check "odd types, hours bell off: ticks" eval 'case " $got" in *" tic "*) true ;; *) false ;; esac'
check "odd types, hours bell off: the clock is drawn" clock_matches "$OUT/types-silent-call.png" 0 any
reg_reset

finish
