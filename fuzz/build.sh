#!/usr/bin/env bash
# Builds the fuzz targets with clang into BUILD_DIR.
#   usage: build.sh BUILD_DIR [CLANG++]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
CXX=${2:-clang++} cmake -S "$here" -B "$1" >/dev/null
cmake --build "$1" -j"$(nproc)"
