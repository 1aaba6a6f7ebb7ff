#!/usr/bin/env bash
# A build without the viewer (-DKOCH_VIEWER=OFF) must not look for
# OpenGL, freeglut or X11, and must still make a working koch-render.
#   usage: headless_build.sh SOURCE_DIR
set -euo pipefail
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake -S "$1" -B "$tmp" -DKOCH_VIEWER=OFF -DKOCH_TESTS=OFF >/dev/null
looked=$(grep -iE '^[a-z0-9_]*(opengl|glut|x11)[a-z0-9_]*[:=]' "$tmp/CMakeCache.txt" || true)
[ -z "$looked" ] || fail "configuring looked for the viewer's libraries: $looked"
cmake --build "$tmp" --target koch-render >/dev/null
[ ! -e "$tmp/koch" ] || fail "the viewer was built"
"$tmp/koch-render" -p 3 -d 2 -o "$tmp/zigzag.png" || fail "koch-render export"
echo "built without the viewer; koch-render works"
