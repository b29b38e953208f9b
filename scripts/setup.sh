#!/usr/bin/env bash
# Installs what building and testing need on a Debian 12 machine, only what is
# missing. Run as root or with sudo available.
set -euo pipefail

packages=(cmake ninja-build g++ ccache clang lld pkg-config
          qt6-base-dev qt6-base-dev-tools libgl-dev
          libfreetype-dev libxcb1-dev libxcb-shm0-dev
          googletest libgtest-dev libgmock-dev libbenchmark-dev libqcustomplot-dev
          libqhull-dev
          fonts-liberation2 fonts-dejavu-core
          xvfb openbox twm x11-utils xdotool imagemagick
          libxml2-utils python3-html5lib python3-xlrd
          libcurl4-openssl-dev python3-pyftpdlib)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
