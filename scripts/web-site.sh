#!/usr/bin/env bash
# Builds the web page into FOLDER/site (default build/web/site):
# the curve code through Emscripten, and the page's own files.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/web}
# Emscripten's JavaScript tools load acorn from Debian's node modules,
# which a Node.js other than Debian's does not search by itself.
acorn=$(dpkg -L node-acorn | grep -m1 '/acorn$')
export NODE_PATH=${acorn%/acorn}${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S web -B "$out" >/dev/null
cmake --build "$out" -j2 >/dev/null
