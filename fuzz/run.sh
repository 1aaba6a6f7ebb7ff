#!/usr/bin/env bash
# Runs one fuzz target for SECONDS from the committed seeds and the
# corpus it has grown in BUILD_DIR; a crash, sanitizer report, leak or
# input slower than FUZZ_TIMEOUT seconds (default 1) fails, leaving the
# input in BUILD_DIR/findings.
#   usage: run.sh BUILD_DIR TARGET SECONDS [libFuzzer options...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd) target=$2 seconds=$3  # absolute: the cli target changes folder
shift 3
mkdir -p "$build/corpus/$target" "$build/findings"
options=(-max_total_time="$seconds" -timeout="${FUZZ_TIMEOUT:-1}" -close_fd_mask=3 -print_final_stats=1
         -artifact_prefix="$build/findings/$target-")
[ -f "$here/$target.dict" ] && options+=(-dict="$here/$target.dict")
seeds=()
[ -d "$here/corpus/$target" ] && seeds=("$here/corpus/$target")
exec "$build/fuzz_$target" "${options[@]}" "$@" "$build/corpus/$target" "${seeds[@]}"
