#!/usr/bin/env bash
# koch-render's options in three places must agree: the option table that
# the program reads (rules in src/render/main.cpp), the option
# list of its manual page and the option tables of docs/koch-render.md.
# Every option the program takes is described in both, and both describe
# no option that the program does not take.
# Usage: check_options.sh [PROJECT_FOLDER]
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"
export LC_ALL=C

# {"name", 'c' or 0, true or false, ...: --name, and -c for a letter.
program=$(sed -n '/^const option_rule rules/,/^};/p' src/render/main.cpp |
    sed -nE "s/^ *\{\"([a-z-]+)\", ('([a-z])'|0), (true|false),.*/--\1 -\3/p" |
    tr ' ' '\n' | grep -xE -- '--?[a-z][a-z-]*' | sort -u)

# The manual page's tags: the line after each .TP, with \- read as -.
manual=$(awk 'prev == ".TP" { print } { prev = $0 }' man/koch-render.1 | sed 's/\\-/-/g' |
    grep -oE '(^|[ "P])--?[a-z][a-z-]*' | sed -E 's/^[ "P]//' | sort -u)

# The document's option tables: the first cell of rows that start with an
# option.
document=$(grep -E '^\| `-' docs/koch-render.md | cut -d'|' -f2 |
    grep -oE '(^|[` ])--?[a-z][a-z-]*' | sed -E 's/^[` ]//' | sort -u)

if [ "$(wc -l <<<"$program")" -lt 20 ]; then
    echo "read only these options from src/render/main.cpp:" $program
    exit 1
fi

failures=0
compare() {  # compare NAME LIST
    local missing extra
    missing=$(comm -23 <(echo "$program") <(echo "$2"))
    extra=$(comm -13 <(echo "$program") <(echo "$2"))
    if [ -n "$missing" ]; then
        echo "$1 lacks:" $missing
        failures=$((failures + 1))
    fi
    if [ -n "$extra" ]; then
        echo "$1 describes options koch-render does not take:" $extra
        failures=$((failures + 1))
    fi
}
compare man/koch-render.1 "$manual"
compare docs/koch-render.md "$document"
[ "$failures" -eq 0 ] || exit 1
echo "the manual page and docs/koch-render.md describe koch-render's $(wc -l <<<"$program") options"
