#!/usr/bin/env bash
# Installs what is missing, builds everything (with the benchmark) and
# runs every test; ends with ctest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/need.sh
# Beyond building: the test and benchmark libraries; Xlib and XTEST for
# the end-to-end tests; desktop-file-utils, appstream, groff and man-db
# to check the desktop entry, the metainfo and the manual pages;
# xmllint and rsvg-convert to read the SVG files back; ffmpeg for
# ffprobe, which reads the videos back; and for
# the package, dpkg-dev (dpkg-shlibdeps), file (CPack's DEB generator
# needs it) and lintian; clang with its libFuzzer and sanitizer runtimes
# for the fuzz tests.
need "${build_packages[@]}" libgtest-dev libgmock-dev libbenchmark-dev \
    libx11-dev libxtst-dev "${headless_packages[@]}" \
    desktop-file-utils appstream groff-base man-db libxml2-utils librsvg2-bin ffmpeg \
    dpkg-dev file lintian clang libclang-rt-14-dev
need_web
cmake -S . -B build/all >/dev/null
cmake --build build/all -j"$(nproc)"
cd build/all
ctest -j"$(nproc)" --output-on-failure
