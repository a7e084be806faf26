#!/usr/bin/env bash
# Installs, with apt-get, what the builds and tests need; only what is missing.
set -euo pipefail
packages=(cmake g++ make g++-mingw-w64-x86-64 wine wine64 wine64-tools libwine-dev
          xvfb xauth x11-apps libgtest-dev googletest libbenchmark-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
