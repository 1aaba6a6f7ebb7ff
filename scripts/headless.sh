#!/usr/bin/env bash
# Shows the viewer where there is no screen: runs it on a private Xvfb
# until the default curve is complete, saves the window as a PNG, then
# ends it with Esc.   usage: headless.sh KOCH OUT.png
set -euo pipefail
koch=$1
out=$2
tmp=$(mktemp -d)
xpid= kpid=
cleanup() {
    [ -n "$kpid" ] && kill "$kpid" 2>/dev/null
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>/dev/null &
xpid=$!
for _ in $(seq 100); do
    [ -s "$tmp/display" ] && break
    sleep 0.1
done
[ -s "$tmp/display" ] || { echo "koch: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$tmp/display")"

"$koch" &
kpid=$!
wid=$(timeout 30 xdotool search --sync --name '^Koch curve$' | head -n 1)

# Each stage is held by spinning, so the processor time of the viewer
# grows until the last stage is drawn and then stands still.
cpu() { awk '{ print $14 + $15 }' "/proc/$kpid/stat"; }
last=-1 still=0
for _ in $(seq 1200); do
    sleep 0.5
    now=$(cpu)
    if [ "$now" = "$last" ]; then
        still=$((still + 1))
        [ "$still" -ge 2 ] && break
    else
        still=0
    fi
    last=$now
done

import -window "$wid" "$out"
xdotool windowfocus --sync "$wid" key Escape
status=0
wait "$kpid" || status=$?
kpid=
[ "$status" -eq 0 ] || { echo "koch: the viewer ended with status $status" >&2; exit 1; }
echo "koch: final picture saved to $out"
