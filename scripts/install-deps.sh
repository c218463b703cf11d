#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the test oracles need, when any is missing.
# Non-interactive; when not run as root it prints the apt-get line and stops.
#
#     install-deps.sh           the build and the test command
#     install-deps.sh bench     the same, and the tools the benchmarks in bench/ compare with
set -euo pipefail

# What the build needs (compilers, the libraries the program links, the fonts it lays text out with).
build_packages=(
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libtiff-dev libjpeg-dev libpng-dev zlib1g-dev libfreetype-dev libfontconfig-dev
  libhpdf-dev libdmtx-dev libcairo2-dev libgtk-3-dev libcups2-dev libpoppler-glib-dev librsvg2-dev
  libglib2.0-dev libx11-dev
  fonts-dejavu-core fonts-liberation2
)
# What the test command needs besides the build: the formatter, clang with its libFuzzer runtime (the
# distribution's default version), and the outside tools the tests check outputs with.
test_packages=(
  clang-format clang libclang-rt-dev
  poppler-utils qpdf zbar-tools dmtx-utils imagemagick xvfb xauth cups printer-driver-cups-pdf
  adwaita-icon-theme xdotool
)
# What the benchmarks compare with and measure by (never the test command's).
bench_packages=(
  lua5.4 python3-reportlab time
)
packages=("${build_packages[@]}" "${test_packages[@]}")
if [ "${1:-}" = bench ]; then
  packages+=("${bench_packages[@]}")
fi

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
