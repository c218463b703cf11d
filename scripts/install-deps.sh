#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the test oracles need, when any is missing.
# Non-interactive; when not run as root it prints the apt-get line and stops.
set -euo pipefail

packages=(
  cmake g++ make pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libtiff-dev libjpeg-dev libpng-dev zlib1g-dev libfreetype-dev libfontconfig-dev
  libhpdf-dev libdmtx-dev libcairo2-dev libgtk-3-dev libcups2-dev libpoppler-glib-dev librsvg2-dev
  libglib2.0-dev
  fonts-dejavu-core fonts-liberation2
  poppler-utils qpdf zbar-tools dmtx-utils imagemagick xvfb xauth cups
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages; run as root:"
  echo "  apt-get update && $line"
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
