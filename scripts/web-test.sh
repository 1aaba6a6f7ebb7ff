#!/usr/bin/env bash
# The browser tests: builds the page into FOLDER/site, installs the test
# tools from their lock file, and runs the tests in Chromium against
# the pictures of KOCH_RENDER. Usage: web-test.sh FOLDER KOCH_RENDER [TEST...]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "$1")
render=$(realpath "$2")
shift 2
bash scripts/web-site.sh "$out"
tests=web/tests
if ! cmp -s "$tests/package-lock.json" "$tests/node_modules/.koch-lock"; then
    (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
    cp "$tests/package-lock.json" "$tests/node_modules/.koch-lock"
fi
cd "$tests"
[ $# -gt 0 ] || set -- *.test.mjs
KOCH_SITE="$out/site" KOCH_RENDER="$render" exec node --test --test-concurrency=1 "$@"
