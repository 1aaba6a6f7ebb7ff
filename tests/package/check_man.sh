#!/usr/bin/env bash
# A manual page must render through groff and man without one warning.
set -euo pipefail
page=$1
warnings=$( { groff -t -man -Tutf8 -ww -z "$page"; } 2>&1 )
warnings+=$(MAN_KEEP_STDERR=1 MANWIDTH=80 man --warnings=all -l "$page" 2>&1 >/dev/null)
if [ -n "$warnings" ]; then
    echo "$page:"
    echo "$warnings"
    exit 1
fi
echo "$page renders cleanly"
