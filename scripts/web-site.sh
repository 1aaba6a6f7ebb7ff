#!/usr/bin/env bash
# Builds the web page into FOLDER/site (default build/web/site):
# the curve code through Emscripten, and the page's own files.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/web}
# Emscripten's JavaScript tools load acorn from Debian's node modules,
# which a Node.js other than Debian's does not search by itself.
acorn=$(dpkg -L node-acorn | grep '/acorn$')
acorn=${acorn%%$'\n'*}
export NODE_PATH=${acorn%/acorn}${NODE_PATH:+:$NODE_PATH}
mkdir -p "$out"
log="$out/build.log"
if ! { emcmake cmake -S web -B "$out" && cmake --build "$out" -j2; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "koch: building the web page failed" >&2
    exit 1
fi
