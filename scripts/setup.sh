#!/bin/sh
# Installs what the build and the tests need on Debian 12, once; a machine
# that has everything already is left alone in well under a second.
set -eu

packages="cmake make g++ zlib1g-dev googletest libstb-dev
  g++-mingw-w64-i686 mingw-w64-i686-dev libz-mingw-w64-dev
  wine wine32:i386 xvfb xdotool x11-utils imagemagick fonts-wqy-microhei
  python3 osslsigncode openssl clang libclang-rt-14-dev strace"

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing=""
for package in $packages; do
    installed "$package" || missing="$missing $package"
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
fi
$sudo apt-get update -q
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
