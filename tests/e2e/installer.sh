#!/bin/sh
# What we ship, end to end: make-dist.sh's two Windows Installer packages and the zip, checked
# with msiinfo, then installed, started, upgraded and removed with Wine's msiexec, in a Wine
# prefix (and on a bench) of their own so that nothing installed here reaches the other tests.
# The 32-bit saver comes from $VANTREL_X86_BUILD (tests.cmake sets it).
. "$(dirname "$0")/lib/e2e.sh"
DIST_TOOLS=$(cd "$(dirname "$0")/../../tools/dist" && pwd)
ICON=$(cd "$(dirname "$0")/../../assets/art" && pwd)/vantrel.ico
SCR86="${VANTREL_X86_BUILD:?the 32-bit build dir}/Vantrel.scr"
DESKTOP='HKCU\Control Panel\Desktop'
WORK="$BUILD/e2e-installer"
rm -rf "$WORK"
mkdir -p "$WORK"

# ---------------------------------------------------------------- the packages as files
# Two builds of the same savers: the codes that must stay and the ones that must change.
"$DIST_TOOLS/make-dist.sh" "$BUILD" "$(dirname "$SCR86")" "$WORK/dist" >/dev/null
"$DIST_TOOLS/make-dist.sh" "$BUILD" "$(dirname "$SCR86")" "$WORK/again" >/dev/null
VERSION=$("$DIST_TOOLS/scr-version.sh" "$SCR")
MSI64="$WORK/dist/Vantrel-$VERSION-x64.msi"
MSI86="$WORK/dist/Vantrel-$VERSION-x86.msi"
check "make-dist built Vantrel-$VERSION-x64.msi, -x86.msi and .zip" \
  test -f "$MSI64" -a -f "$MSI86" -a -f "$WORK/dist/Vantrel-$VERSION.zip"

property() { # <package> <property>
  msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' -v p="$2" '$1 == p { print $2 }'
}
summary() { # <package> <summary field, such as Template>
  msiinfo suminfo "$1" | sed -n "s/^$2: //p"
}
has_item() { # <list a;b;c> <item>
  case ";$1;" in *";$2;"*) return 0 ;; *) return 1 ;; esac
}
crlf_only() { # <file>: every line ends in CR LF
  [ -s "$1" ] && [ "$(grep -c "$(printf '\r')\$" "$1")" -eq "$(wc -l <"$1")" ]
}
for arch in x64 x86; do
  msi="$WORK/dist/Vantrel-$VERSION-$arch.msi"
  again="$WORK/again/Vantrel-$VERSION-$arch.msi"
  check "$arch: product name Vantrel" [ "$(property "$msi" ProductName)" = Vantrel ]
  check "$arch: version $VERSION, the saver's" [ "$(property "$msi" ProductVersion)" = "$VERSION" ]
  check "$arch: manufacturer Talmori" [ "$(property "$msi" Manufacturer)" = Talmori ]
  check "$arch: installed per machine" [ "$(property "$msi" ALLUSERS)" = 1 ]
  check "$arch: the saver's icon in the list of programs" [ "$(property "$msi" ARPPRODUCTICON)" = Vantrel.ico ]
  check "$arch: SETASSAVER reaches an elevated install" has_item "$(property "$msi" SecureCustomProperties)" SETASSAVER
  check "$arch: the upgrade code stays from build to build" \
    [ "$(property "$msi" UpgradeCode)" = "$(property "$again" UpgradeCode)" ]
  check "$arch: a new product code for every build" \
    [ "$(property "$msi" ProductCode)" != "$(property "$again" ProductCode)" ]
  check "$arch: a new package code for every build" \
    [ "$(summary "$msi" 'Revision number (UUID)')" != "$(summary "$again" 'Revision number (UUID)')" ]
done
check "the two architectures are separate products" \
  [ "$(property "$MSI64" UpgradeCode)" != "$(property "$MSI86" UpgradeCode)" ]
check "x64 package for x64" [ "$(summary "$MSI64" Template)" = "x64;1033" ]
check "x86 package for Intel" [ "$(summary "$MSI86" Template)" = "Intel;1033" ]
check "x64: the saver goes into the 64-bit system folder, as a 64-bit component" \
  [ "$(msiinfo export "$MSI64" Component | tr -d '\r' | awk -F'\t' '$1 == "Saver" { print $3, $4 }')" = "System64Folder 256" ]
check "x86: the saver goes into the system folder of 32-bit programs" \
  [ "$(msiinfo export "$MSI86" Component | tr -d '\r' | awk -F'\t' '$1 == "Saver" { print $3, $4 }')" = "SystemFolder 0" ]

# The zip: both savers in folders named for their architecture, and how to install them.
unzip -q "$WORK/dist/Vantrel-$VERSION.zip" -d "$WORK/zip"
check "the zip holds Install.txt, x64/Vantrel.scr and x86/Vantrel.scr only" \
  [ "$(cd "$WORK/zip" && find . -type f | sort | tr '\n' ' ')" = "./Install.txt ./x64/Vantrel.scr ./x86/Vantrel.scr " ]
check "the zip's 64-bit saver is the build's" cmp -s "$WORK/zip/x64/Vantrel.scr" "$SCR"
check "the zip's 32-bit saver is the build's" cmp -s "$WORK/zip/x86/Vantrel.scr" "$SCR86"
check "Install.txt names the version and the folders" sh -c \
  "grep -q 'Vantrel $VERSION' '$WORK/zip/Install.txt' && grep -q 'x86.Vantrel.scr' '$WORK/zip/Install.txt'"
check "Install.txt has Windows line ends" crlf_only "$WORK/zip/Install.txt"

# A newer version of the 64-bit package, with a saver that differs from the installed one.
NEWER=$(echo "$VERSION" | awk -F. '{ print $1 "." $2 "." $3 + 1 "." $4 }')
cp "$SCR" "$WORK/newer.scr"
printf 'newer' >>"$WORK/newer.scr"
"$DIST_TOOLS/msi.sh" x64 "$WORK/newer.scr" "$NEWER" "$WORK/newer.msi"

# ---------------------------------------------------------------- under Wine
e2e_bench "$WORK"

SYS64="$WINEPREFIX/drive_c/windows/system32/Vantrel.scr"
SYS32="$WINEPREFIX/drive_c/windows/syswow64/Vantrel.scr"

# msiexec, silent; again while another installation still ends (1618, which arrives as 82).
msiexec() { # <msiexec arguments...>: sets MSI_EXIT
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    MSI_EXIT=0
    "$WINE" msiexec "$@" /qn </dev/null >/dev/null 2>&1 || MSI_EXIT=$?
    [ "$MSI_EXIT" -eq 82 ] || return 0
    sleep 1
  done
}
saver_value() { "$WINE" reg query "$DESKTOP" /v SCRNSAVE.EXE 2>/dev/null | tr -d '\r' | sed -n 's/.*SCRNSAVE.EXE *REG_SZ *//p'; }
# The list of installed programs. NOTE: Wine keeps a 32-bit package's entry in the 32-bit view.
uninstall_keys() {
  for hive in 'HKLM\Software' 'HKLM\Software\Wow6432Node'; do
    "$WINE" reg query "$hive\Microsoft\Windows\CurrentVersion\Uninstall" /s 2>/dev/null | tr -d '\r'
  done
}
entry() { # <product code> <value>: a value of the product's entry in the list
  uninstall_keys | awk -v code="$1" -v name="$2" '
    /^HKEY_/ { inside = index($0, code) > 0 }
    inside && $1 == name { sub(/^ *[^ ]+ +REG_[A-Z_]+ +/, ""); print }'
}
entries() { # how many programs called Vantrel the list holds
  uninstall_keys | grep -c '^ *DisplayName *REG_SZ *Vantrel$' || true
}
CODE64=$(property "$MSI64" ProductCode)
CODE86=$(property "$MSI86" ProductCode)
CODENEW=$(property "$WORK/newer.msi" ProductCode)

# The 32-bit package with the property: its saver becomes the user's.
msiexec /i "$MSI86" SETASSAVER=1
check "x86 installs (exit $MSI_EXIT)" [ "$MSI_EXIT" -eq 0 ]
check "x86: the saver in syswow64 is the build's" cmp -s "$SYS32" "$SCR86"
check "x86: SETASSAVER=1 made it the screen saver ($(saver_value))" [ "$(saver_value)" = 'C:\windows\syswow64\Vantrel.scr' ]
check "x86: listed as Vantrel $VERSION by Talmori" \
  [ "$(entry "$CODE86" DisplayName) $(entry "$CODE86" DisplayVersion) $(entry "$CODE86" Publisher)" = "Vantrel $VERSION Talmori" ]

# The 64-bit package with the property, over the 32-bit one.
msiexec /i "$MSI64" SETASSAVER=1
check "x64 installs (exit $MSI_EXIT)" [ "$MSI_EXIT" -eq 0 ]
check "x64: the saver in system32 is the build's" cmp -s "$SYS64" "$SCR"
check "x64: SETASSAVER=1 made it the screen saver ($(saver_value))" [ "$(saver_value)" = 'C:\windows\system32\Vantrel.scr' ]
check "x64: listed as Vantrel $VERSION by Talmori, not to be modified" \
  [ "$(entry "$CODE64" DisplayName) $(entry "$CODE64" DisplayVersion) $(entry "$CODE64" Publisher) $(entry "$CODE64" NoModify)" = "Vantrel $VERSION Talmori 0x1" ]
icon=$("$WINE" reg query 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null | tr -d '\r' |
  sed -n "s/.*ProductIcon *REG_SZ *//p" | grep -F "$CODE64" || true)
icon_file=$("$WINE" winepath -u "$icon" 2>/dev/null | tr -d '\r')
check "x64: the list of programs shows the saver's icon ($icon)" cmp -s "$icon_file" "$ICON"
check "both packages side by side: two entries" [ "$(entries)" -eq 2 ]

# Started from where it was installed, the saver runs full-screen and closes on a key.
xdotool mousemove 500 400
"$WINE" 'C:\windows\system32\Vantrel.scr' /s </dev/null >/dev/null 2>&1 &
saver_up "from system32"
check "the installed saver opens its full-screen window ($WINDOW)" \
  sh -c "echo '$WINDOW' | grep -q 'topmost=1 popup=1 count=1'"
check "the installed saver draws its clock" wait_picture "$WORK/shot.png" 0
saver_close
check "a key closes the installed saver" [ "$EXITED" = 0 ]

# A rebuild of the same version replaces the installed one and keeps the user's saver.
AGAIN64=$(property "$WORK/again/Vantrel-$VERSION-x64.msi" ProductCode)
msiexec /i "$WORK/again/Vantrel-$VERSION-x64.msi"
check "x64 rebuild installs (exit $MSI_EXIT)" [ "$MSI_EXIT" -eq 0 ]
check "the rebuild replaced the first build: two entries" \
  [ "$(entries) $(entry "$CODE64" DisplayName) $(entry "$AGAIN64" DisplayName)" = "2  Vantrel" ]
check "the rebuild kept the user's saver" [ "$(saver_value)" = 'C:\windows\system32\Vantrel.scr' ]

# A newer version replaces it: one 64-bit entry, the new file, still the user's saver.
msiexec /i "$WORK/newer.msi"
check "x64 $NEWER installs over $VERSION (exit $MSI_EXIT)" [ "$MSI_EXIT" -eq 0 ]
check "the upgrade left one entry per package" \
  [ "$(entries) $(entry "$AGAIN64" DisplayName) $(entry "$CODENEW" DisplayVersion)" = "2  $NEWER" ]
check "the upgrade installed the new saver" cmp -s "$SYS64" "$WORK/newer.scr"
check "the upgrade kept the user's saver" [ "$(saver_value)" = 'C:\windows\system32\Vantrel.scr' ]

# An older version does not go over a newer one.
msiexec /i "$MSI64"
check "x64 $VERSION is refused over $NEWER (exit $MSI_EXIT)" [ "$MSI_EXIT" -ne 0 ]
check "the refused downgrade changed nothing" sh -c \
  "cmp -s '$SYS64' '$WORK/newer.scr' && [ '$(entries) $(entry "$CODENEW" DisplayVersion) $(entry "$CODE64" DisplayName)' = '2 $NEWER ' ]"

# Uninstalling removes the file, the entry and the user's saver while it names our file...
msiexec /x "$CODENEW"
check "x64 uninstalls (exit $MSI_EXIT)" [ "$MSI_EXIT" -eq 0 ]
check "x64: the saver is gone from system32" [ ! -e "$SYS64" ]
check "x64: its entry is gone" [ "$(entries) $(entry "$CODENEW" DisplayName)" = "1 " ]
check "x64: the user's saver setting is gone ($(saver_value))" [ -z "$(saver_value)" ]

# ...and keeps it when the user has chosen another saver since.
"$WINE" reg add "$DESKTOP" /v SCRNSAVE.EXE /t REG_SZ /d 'C:\windows\system32\Other.scr' /f >/dev/null 2>&1
msiexec /x "$MSI86"
check "x86 uninstalls (exit $MSI_EXIT)" [ "$MSI_EXIT" -eq 0 ]
check "x86: the saver is gone from syswow64" [ ! -e "$SYS32" ]
check "x86: its entry is gone" [ "$(entries)" -eq 0 ]
check "x86: another saver chosen since stays ($(saver_value))" [ "$(saver_value)" = 'C:\windows\system32\Other.scr' ]

finish
