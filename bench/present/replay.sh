#!/usr/bin/env bash
# The X server's share of a send policy alone: replays the changed runs a
# show recorded (run.sh --boxes FILE) into a private Xvfb with MIT-SHM, once
# for each request cost given to SendBoxes (-1: the boxes as recorded), and
# prints per frame the requests, the pixels sent and the server's CPU ms.
#
#   bench/present/replay.sh LOG [--replay PROGRAM] [--cpus LIST] [--passes N]
#                           [--costs "-1 0 4096 ..."] [--repeat N]
#                           [--write none|cached|streamed]
#
# --write: how each frame's changed runs are first written into the page it
# sends (see box_replay.cpp); the show streams them (the default here).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] || { echo "usage: replay.sh LOG [options]" >&2; exit 2; }
log=$1; shift
replay=$here/../../build/release/bench/box_replay
cpus=
passes=3
repeat=3
write=streamed
costs="-1 0 1024 4096 16384 65536 262144"
while [ $# -gt 0 ]; do
    case $1 in
        --replay) replay=$2; shift 2 ;;
        --cpus) cpus=$2; shift 2 ;;
        --passes) passes=$2; shift 2 ;;
        --costs) costs=$2; shift 2 ;;
        --repeat) repeat=$2; shift 2 ;;
        --write) write=$2; shift 2 ;;
        *) echo "replay.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
[ -x "$replay" ] || { echo "replay.sh: no program at $replay" >&2; exit 2; }
pin=()
[ -n "$cpus" ] && pin=(taskset -c "$cpus")
size=$(awk 'NF > 2 { print $1 "x" $2; exit }' "$log")
work=$(mktemp -d)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
mkfifo "$work/displayfd"
"${pin[@]}" Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/displayfd" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
read -r display <"$work/displayfd"
echo "replay of $(grep -c . "$log") frames of $log at $size, $passes passes, $repeat times, pages written $write${cpus:+, on processors $cpus}"
printf "%14s %10s %14s %12s\n" "request cost" "requests" "pixels sent" "X ms/frame"
for cost in $costs; do
    # The median of the repeats.
    for i in $(seq 1 "$repeat"); do DISPLAY=:$display "${pin[@]}" "$replay" "$log" "$xvfb_pid" "$cost" "$passes" "$write"; done |
        sort -n -k4 | awk -v n="$repeat" 'NR == int((n + 1) / 2) { printf "%14s %10s %14s %12s\n", $1, $2, $3, $4 }'
done
