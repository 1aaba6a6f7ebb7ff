#!/usr/bin/env bash
# Installs what is missing, builds the viewer and runs it. Without a
# reachable display it runs it on a private virtual one instead and
# saves the final picture.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/need.sh
need "${build_packages[@]}" x11-utils
cmake -S . -B build/viewer -DKOCH_TESTS=OFF >/dev/null
cmake --build build/viewer -j"$(nproc)" >/dev/null
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec build/viewer/koch "$@"
fi
echo "koch: no display reachable; running on a private virtual display and saving the final picture"
need "${headless_packages[@]}"
exec bash scripts/headless.sh build/viewer/koch "$PWD/build/koch-final.png"
