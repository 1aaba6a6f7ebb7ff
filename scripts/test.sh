#!/usr/bin/env bash
# Installs what is missing, builds everything (with the benchmark) and
# runs every test; ends with ctest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/need.sh
need "${build_packages[@]}" libgtest-dev libgmock-dev libbenchmark-dev \
    libx11-dev libxtst-dev "${headless_packages[@]}" \
    desktop-file-utils appstream dpkg-dev groff-base man-db libxml2-utils librsvg2-bin
need_web
cmake -S . -B build/all >/dev/null
cmake --build build/all -j"$(nproc)"
cd build/all
ctest -j"$(nproc)" --output-on-failure
