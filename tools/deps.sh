#!/bin/sh
# Installs the Debian packages that a make target needs, when they are missing.
# usage: deps.sh build|native|linux|bench|dist|fuzz
set -eu
build="cmake ninja-build g++ pkg-config mingw-w64 googletest libstb-dev"
native="$build libx11-dev libcairo2-dev libpng-dev libimagequant-dev libsndfile1-dev libfftw3-dev fonts-urw-base35"
# The clocks built for Linux, what their OpenGL tests draw on (an Xvfb display with Mesa) and
# what their sound plays into (a PulseAudio null sink, recorded with parec), and what builds the
# Debian package (dpkg-shlibdeps, strip, the last commit's date), and what mounts the small full
# disk that -register is tried on (mount).
linux="cmake ninja-build g++ pkg-config googletest libstb-dev libgl-dev libglu1-mesa-dev libglx-dev libx11-dev xvfb libgl1-mesa-dri libpulse-dev libsndfile1-dev pulseaudio pulseaudio-utils dpkg-dev binutils git mount"
packaging="wixl msitools icoutils zip osslsigncode openssl git"
fuzz="cmake ninja-build clang libclang-rt-dev libstb-dev"
# fonts-noto-cjk: the glyphs of the Japanese and Chinese dialogs. Wine takes them for the dialog
# font when no other CJK font is installed (WenQuanYi and IPA Gothic, when present, come first and
# draw the dialogs far less well at their size). gdb: what a hack that ends late is doing. MATE's screen saver, with a session bus of the
# test's own (dbus-daemon, dbus-send) and its settings (dconf-service, gsettings).
bench="$build $linux wine64 x11-apps x11-utils x11-xserver-utils xdotool imagemagick pulseaudio pulseaudio-utils sox faketime libfaketime $packaging unzip xmlstarlet fonts-noto-cjk lintian xscreensaver procps passwd mate-screensaver dbus-daemon dbus-bin dconf-service libglib2.0-bin gdb"
case "${1:-build}" in
  build) wanted=$build ;;
  native) wanted=$native ;;
  linux) wanted=$linux ;;
  bench) wanted="$native $bench" ;;
  fuzz) wanted=$fuzz ;;
  dist) wanted="$build $packaging" ;;
  *) echo "deps.sh: unknown group $1" >&2; exit 2 ;;
esac
missing=""
for p in $wanted; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Please run:" >&2
  echo "  sudo apt-get install -y$missing" >&2
  exit 1
fi
echo "Installing:$missing"
export DEBIAN_FRONTEND=noninteractive
# A new machine starts with empty package lists.
if ! apt-get install -y --no-install-recommends $missing; then
  apt-get update
  apt-get install -y --no-install-recommends $missing
fi
