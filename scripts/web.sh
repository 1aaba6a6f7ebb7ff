#!/usr/bin/env bash
# Installs what is missing, builds the web page and serves it on
# http://127.0.0.1:8080/ (this machine only) until interrupted.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/need.sh
need emscripten node-acorn nodejs python3 cmake make
bash scripts/web-site.sh build/web
echo "koch: the page is at http://127.0.0.1:8080/ (Ctrl-C to stop)"
exec python3 -m http.server 8080 --bind 127.0.0.1 --directory build/web/site
