#!/usr/bin/env bash
# Runs a Windows program under Wine with a display: the one in ORVANDEL_DISPLAY
# (scripts/test-windows starts one for the stage and its single Wine server),
# else a private Xvfb display of its own.
#   with_xvfb.sh PROGRAM.exe [ARGS...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ -n "${ORVANDEL_DISPLAY:-}" ]; then
    export DISPLAY=$ORVANDEL_DISPLAY
    exec "$root/scripts/lib/wine-run" "$@"
fi
fd_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$fd_file" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -f "$fd_file"' EXIT
for _ in $(seq 50); do [ -s "$fd_file" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$fd_file")
"$root/scripts/lib/wine-run" "$@"
