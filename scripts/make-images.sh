#!/usr/bin/env bash
# Makes the README's pictures with koch-render: each built-in curve at its
# deepest stage, as docs/images/preset-K.png.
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
