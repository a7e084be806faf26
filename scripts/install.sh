#!/usr/bin/env bash
# Installs, with apt-get, what the builds and tests need; only what is missing. Both Windows
# builds run under one WoW64 Wine prefix, which needs the i386 architecture and wine32.
set -euo pipefail
packages=(cmake g++ make g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
          wine wine64 wine32:i386 wine64-tools libwine-dev fonts-wine
          xvfb xauth x11-apps libgtest-dev googletest libbenchmark-dev)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
added_i386=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
  added_i386=1
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ $added_i386 -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
[ ${#missing[@]} -eq 0 ] || $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
