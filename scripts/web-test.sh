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
# The tests need Node.js 18, Debian 12's, or later. Newer ones guess
# from its syntax whether a .js file is an ES module; 18 goes by the
# nearest package.json alone. Where the guess can be turned off, it
# is, so that a module that 18 would misread fails here too.
major=$(node -p 'process.versions.node.split(".")[0]')
if [ "$major" -lt 18 ]; then
    echo "koch: the browser tests need Node.js 18 or later; this is $(node --version)" >&2
    exit 1
fi
node_flags=()
node --no-experimental-detect-module -e 0 2>/dev/null && node_flags+=(--no-experimental-detect-module)
KOCH_SITE="$out/site" KOCH_RENDER="$render" exec node "${node_flags[@]}" --test --test-concurrency=1 "$@"
