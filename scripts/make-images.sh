#!/usr/bin/env bash
# Makes the README's pictures with koch-render: each built-in curve at its
# deepest stage, as docs/images/preset-K.png, and screenshots of the web page.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/need.sh
need "${build_packages[@]}"
cmake -S . -B build/render -DKOCH_TESTS=OFF >/dev/null
cmake --build build/render -j"$(nproc)" --target koch-render >/dev/null
mkdir -p docs/images
for k in 1 2 3 4 5 6 7 8; do
    build/render/koch-render -p "$k" -o "docs/images/preset-$k.png"
done

# The web page's two modes, as the browser tests' Chromium shows them:
# docs/images/web-viewer.png and docs/images/web-explorer.png.
need_web
bash scripts/web-site.sh build/web
(cd web/tests && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
KOCH_SITE="$PWD/build/web/site" node web/tests/screenshots.mjs "$PWD/docs/images"
