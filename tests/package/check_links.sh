#!/usr/bin/env bash
# Every relative link and picture in README.md and docs/*.md must lead to
# a file that exists, and every #anchor to a heading of the page it names
# (as GitHub makes anchors of headings: lower case, spaces to hyphens,
# punctuation dropped). Links to other hosts are not followed.
# Usage: check_links.sh [PROJECT_FOLDER]
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"
export LC_ALL=C

# The anchors of a Markdown file's headings, one a line.
anchors() {
    awk '/^```/ { fenced = !fenced; next } !fenced && /^#+ / { sub(/^#+ +/, ""); print }' "$1" |
        tr '[:upper:]' '[:lower:]' | sed -E 's/[^a-z0-9 _-]//g; s/ /-/g'
}

# The link targets of a Markdown file, outside fenced code: [text](target),
# src="target" and href="target".
targets() {
    awk '/^```/ { fenced = !fenced; next } !fenced' "$1" |
        grep -oE '\]\([^)[:space:]]+\)|(src|href)="[^"]+"' |
        sed -E 's/^\]\((.*)\)$/\1/; s/^(src|href)="(.*)"$/\2/' || true
}

failures=0
checked=0
for page in README.md docs/*.md; do
    folder=$(dirname "$page")
    while IFS= read -r target; do
        case $target in
            http://* | https://* | mailto:*) continue ;;
        esac
        checked=$((checked + 1))
        file=${target%%#*}
        anchor=
        [[ $target == *#* ]] && anchor=${target#*#}
        if [ -z "$file" ]; then
            path=$page
        else
            path=$folder/$file
        fi
        if [ ! -e "$path" ]; then
            echo "$page: $target: no such file $path"
            failures=$((failures + 1))
            continue
        fi
        if [ -n "$anchor" ]; then
            if [[ $path != *.md ]] || ! anchors "$path" | grep -qxF -- "$anchor"; then
                echo "$page: $target: no heading in $path has the anchor #$anchor"
                failures=$((failures + 1))
            fi
        fi
    done < <(targets "$page")
done

if [ "$checked" -eq 0 ]; then
    echo "no relative links found: is this the project's folder?"
    exit 1
fi
if [ "$failures" -ne 0 ]; then
    echo "$failures of $checked links lead nowhere"
    exit 1
fi
echo "all $checked relative links lead to a file and a heading"
