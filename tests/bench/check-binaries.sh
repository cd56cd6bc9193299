#!/bin/sh
# Both .scr files import system DLLs only (the C and C++ runtimes are linked in; msacm32 decodes
# the compressed ticks for the volume) and carry a manifest for their own processor architecture.
# usage: check-binaries.sh <64-bit Vantrel.scr> <32-bit Vantrel.scr>
set -eu
status=0
check() { # <file> <objdump> <architecture>
  [ -f "$1" ] || { echo "missing $1 (make builds both)" >&2; status=1; return; }
  dlls=$("$2" -p "$1" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z' | sort)
  for dll in $dlls; do
    case $dll in
      advapi32.dll|comctl32.dll|gdi32.dll|glu32.dll|kernel32.dll|msacm32.dll|msvcrt.dll|opengl32.dll|shell32.dll|user32.dll|winmm.dll) ;;
      *) echo "$1 imports $dll" >&2; status=1 ;;
    esac
  done
  if ! strings "$1" | grep -q "processorArchitecture=\"$3\""; then
    echo "$1: the manifest does not name $3" >&2
    status=1
  fi
  echo "$1: imports $(echo $dlls | tr '\n' ' '); manifest $3"
}
check "$1" x86_64-w64-mingw32-objdump amd64
check "$2" i686-w64-mingw32-objdump x86
exit $status
