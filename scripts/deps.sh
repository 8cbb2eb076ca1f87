#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing. As root it installs
# them; otherwise it says exactly what to install and stops. The fonts are those the
# platform's font substitution table names (platform/graphics/fonts.h); Xvfb and xdotool
# serve the test that runs the host shell on a real X display.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libicu-dev libxml2-dev libsqlite3-dev libcurl4-openssl-dev libpng-dev zlib1g-dev
  libminizip-dev libsodium-dev libmsgpack-cxx-dev libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev libfontconfig-dev fonts-wqy-zenhei fonts-dejavu-core
  fonts-dejavu-extra libxcb1-dev xvfb xdotool)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}" >/dev/null
else
  echo "These packages are missing. Install them as root, then run this again:" >&2
  echo "  apt-get install ${missing[*]}" >&2
  exit 1
fi
