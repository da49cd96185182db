#!/usr/bin/env bash
# The hosted saver at the ends of its window sizes: the drawing threads follow
# the window's size when it is resized.
. "$(dirname "$0")/hosted_lib.sh"
start_xvfb
start_host
log=$WORK/frames.log

# threads_at SIZE N: the newest frame is of SIZE, drawn on N threads.
threads_at() { tail -n 1 "$log" | grep -q "size=$1 threads=$2$"; }
processors=$(nproc)
eight_k=$((processors < 4 ? processors : 4))

echo "-- started at 7680 x 4320, resized to a preview and back: the threads follow"
new_window 7680 4320
ORVANDEL_FRAME_LOG=$log "$ORVANDEL" --root --window-id "$WIN_HEX" & saver=$!; PIDS+=("$saver")
wait_until 20 threads_at 7680x4320 "$eight_k" || fail "at 7680 x 4320: $(tail -n 1 "$log")"
host resize 423 237
wait_until 5 threads_at 423x237 1 || fail "at 423 x 237: $(tail -n 1 "$log")"
host resize 7680 4320
wait_until 20 threads_at 7680x4320 "$eight_k" || fail "back at 7680 x 4320: $(tail -n 1 "$log")"
host destroy
wait_for_exit "$saver" 2 || fail "the saver did not end with its window"

echo "PASS"
