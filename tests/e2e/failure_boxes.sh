#!/bin/sh
# The real saver's failure reports: an unknown clock index, and OpenGL that cannot be set up
# (a display without GLX). Each shows one box with its exact text and caption, and no window.
. "$(dirname "$0")/lib/e2e.sh"
e2e_bench "$BUILD/e2e-failure-boxes"

unknown='text=Unknown clock: Please configure the screen saver.\x0A\x0AHorloge inconnue: Veuillez reconfigurer l'"'"'\xE9cran de veille.'

expect_box() { # <description> <caption> <expected probe output> [display]
  display=${4:-$DISPLAY}
  DISPLAY=$display "$WINE" "$SCR" /s >/dev/null 2>&1 &
  pid=$!
  e2e_track $pid
  out=$(DISPLAY=$display "$WINE" "$PROBE" box "$2" 15000 | tr -d '\r')
  check "$1: the box's text" [ "$out" = "$3" ]
  [ "$out" = "$3" ] || echo "   got: $out"
  wait_exit $pid 15
  check "$1: the saver ends" [ "$EXITED" = 0 ]
  out=$("$WINE" "$PROBE" box "$2" 300 | tr -d '\r')
  check "$1: one box only" [ "$out" = "no box" ]
  stop $pid
}

reg_reset
reg_dword Clock 3
expect_box "clock 3" Vantrel "$unknown"
reg_dword Clock 0xffffffff
expect_box "clock -1" Vantrel "$unknown"
reg_sz Clock 2
expect_box "clock stored as the string 2" Vantrel "$unknown"

reg_reset
reg_sz TicTac 0
expect_box "no GLX" ERROR "text=Can't Find A Suitable PixelFormat." "$VANTREL_NOGLX_DISPLAY"

reg_reset
finish
