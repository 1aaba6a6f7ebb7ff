#!/usr/bin/env bash
# Installs what is missing, builds the viewer and runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/need.sh
need "${build_packages[@]}"
cmake -S . -B build/viewer -DKOCH_TESTS=OFF >/dev/null
cmake --build build/viewer -j"$(nproc)" >/dev/null
exec build/viewer/koch "$@"
