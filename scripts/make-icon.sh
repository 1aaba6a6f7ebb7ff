#!/usr/bin/env bash
# Makes the desktop icon with koch-render: curve 7 at depth 14, placed in
# the top-left 128 x 128 pixels of the picture, which are then cut out.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/need.sh
need "${build_packages[@]}" imagemagick
cmake -S . -B build/render -DKOCH_TESTS=OFF >/dev/null
cmake --build build/render -j"$(nproc)" --target koch-render >/dev/null
build/render/koch-render -p 7 -d 14 --origin 36,86 --scale 56 -o build/render/icon-source.png
convert build/render/icon-source.png -crop 128x128+0+0 +repage -strip \
    data/io.github.kochviewer.koch.png
