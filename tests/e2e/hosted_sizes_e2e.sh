#!/usr/bin/env bash
# The hosted saver at the ends of its window sizes: the drawing threads follow
# the window's size when it is resized, and a window beyond the largest
# surface, 16384 pixels a side, ends it with one line and status 1, at its
# start or when it grows so; 16384 itself is drawn.
. "$(dirname "$0")/hosted_lib.sh"
start_xvfb
start_host
log=$WORK/frames.log
err=$WORK/stderr.txt

# threads_at SIZE N: the newest frame is of SIZE, drawn on N threads.
threads_at() { tail -n 1 "$log" | grep -q "size=$1 threads=$2$"; }
processors=$(nproc)
eight_k=$((processors < 4 ? processors : 4))

echo "-- started at 7680 x 4320, resized to a preview and back: the threads follow"
new_window 7680 4320
ORVANDEL_FRAME_LOG=$log "$ORVANDEL" --root --window-id "$WIN_HEX" & saver=$!; PIDS+=("$saver")
wait_until "$PATIENCE" threads_at 7680x4320 "$eight_k" || fail "at 7680 x 4320: $(tail -n 1 "$log")"
host resize 423 237
wait_until "$PATIENCE" threads_at 423x237 1 || fail "at 423 x 237: $(tail -n 1 "$log")"
host resize 7680 4320
wait_until "$PATIENCE" threads_at 7680x4320 "$eight_k" || fail "back at 7680 x 4320: $(tail -n 1 "$log")"
host destroy
wait_for_exit "$saver" || fail "the saver did not end with its window"

echo "-- 16384 x 64 is drawn"
new_window 16384 64
"$ORVANDEL" --root --window-id "$WIN_HEX" 2>"$err" & saver=$!; PIDS+=("$saver")
wait_until "$PATIENCE" window_drawn "$WIN" || fail "nothing drawn into 16384 x 64"
kill -0 "$saver" 2>/dev/null || fail "the saver ended at 16384 x 64: $(cat "$err")"
host destroy
wait_for_exit "$saver" || fail "the saver did not end with its window"

echo "-- 16385 x 64 at the start, or a window growing to 64 x 16385: one line, status 1"
refused() {
    wait_for_exit "$saver" || fail "$1: the saver still runs"
    [ "$EXIT_STATUS" -eq 1 ] || fail "$1: status $EXIT_STATUS"
    [ "$(cat "$err")" = "orvandel: the show failed: surface size refused" ] || fail "$1: stderr $(cat "$err")"
}
new_window 16385 64
"$ORVANDEL" --root --window-id "$WIN_HEX" 2>"$err" & saver=$!; PIDS+=("$saver")
refused "16385 x 64"
host destroy
new_window 640 480
"$ORVANDEL" --root --window-id "$WIN_HEX" 2>"$err" & saver=$!; PIDS+=("$saver")
wait_until "$PATIENCE" window_drawn "$WIN" || fail "nothing drawn into 640 x 480"
host resize 64 16385
refused "grown to 64 x 16385"
echo "PASS"
