#!/usr/bin/env bash
# Under a file-size limit (ulimit -f) smaller than a frame, the memory files
# that the pictures would share with the server cannot be had: the desktop show
# and the hosted saver put their pictures up as plain requests instead, also
# when a window grows past the limit while they run, and end as usual. A
# file that cannot grow past the limit is a failed write, never the end of
# the program: the options dialog's save reports it, the frame log stops.
. "$(dirname "$0")/hosted_lib.sh"
. "$(dirname "$0")/dialog_lib.sh"
log=$WORK/frames.log

# limited BLOCKS: a program that runs orvandel under a limit of BLOCKS KiB.
limited() {
    printf '#!/bin/sh\nulimit -f %s\nexec "%s" "$@"\n' "$1" "$ORVANDEL" >"$WORK/limited-$1"
    chmod +x "$WORK/limited-$1"
    echo "$WORK/limited-$1"
}
# logged_at SIZE COUNT: COUNT frames of SIZE in the frame log.
logged_at() { [ "$(grep -c "size=$1" "$log" 2>/dev/null)" -ge "$2" ]; }

start_xvfb
start_host

echo "-- the hosted saver on the root window, 1 MiB limit"
ORVANDEL_FRAME_LOG=$log "$(limited 1000)" --root & saver=$!; PIDS+=("$saver")
wait_until "$PATIENCE" logged_at "${SCREEN_W}x$SCREEN_H" 60 || fail "fewer than 60 frames under the limit"
wait_until "$PATIENCE" window_drawn root || fail "nothing drawn on the root window"
kill -0 "$saver" 2>/dev/null || fail "the saver ended under the limit"
kill -KILL "$saver"
wait "$saver" 2>/dev/null || true

echo "-- the hosted saver in a window growing from 800 x 600 to 4000 x 3000, 20 MiB limit"
rm -f "$log"
new_window 800 600
ORVANDEL_FRAME_LOG=$log "$(limited 20480)" --root --window-id "$WIN_HEX" & saver=$!; PIDS+=("$saver")
wait_until "$PATIENCE" logged_at 800x600 30 || fail "fewer than 30 frames at 800 x 600"
host resize 4000 3000
wait_until "$PATIENCE" logged_at 4000x3000 30 || fail "fewer than 30 frames at 4000 x 3000 after the resize"
wait_until "$PATIENCE" window_drawn "$WIN" 3200x2400+800+600 || fail "nothing drawn beyond the old size"
host destroy
wait_for_exit "$saver" || fail "the saver did not end with its window"
[ "$EXIT_STATUS" -eq 0 ] || fail "status $EXIT_STATUS after its window's end"

echo "-- the desktop show, 1 MiB limit"
"$(limited 1000)" /S & show=$!; PIDS+=("$show")
wait_for_window Form1 >/dev/null || fail "no show window"
wait_until "$PATIENCE" window_drawn root || fail "nothing drawn by the show"
sleep 1
kill -0 "$show" 2>/dev/null || fail "the show ended under the limit"
xdotool mousemove 300 300 click 1
wait_for_exit "$show" || fail "the show did not end on a click"
[ "$EXIT_STATUS" -eq 0 ] || fail "status $EXIT_STATUS after a click"
echo "-- the options dialog, no file may grow (limit 0): OK says the file is too large, keeps the old one"
settings=$XDG_CONFIG_HOME/Orvandel.ini
printf '; mine\n[Option]\nO1=9\nO2=300\n' >"$settings"
expect_failed_save "File too large" "$(limited 0)" /c
[ "$(ls -A "$XDG_CONFIG_HOME")" = Orvandel.ini ] || fail "left behind: $(ls -A "$XDG_CONFIG_HOME")"

echo "-- the hosted saver's frame log under a 1 KiB limit: one line says why it stops, the show goes on"
rm -f "$log"
ORVANDEL_FRAME_LOG=$log "$(limited 1)" --root 2> >(exec cat >"$WORK/stderr") & saver=$!; PIDS+=("$saver")
stops="orvandel: the frame log cannot be written: File too large; no more frame log"
wait_until "$PATIENCE" said_or_ended "$stops" "$saver"
sleep 1
kill -0 "$saver" 2>/dev/null || { wait "$saver" || fail "the saver ended when its frame log could not grow: status $?"; }
grep -qxF "$stops" "$WORK/stderr" || fail "no line about the frame log: $(cat "$WORK/stderr")"
[ "$(stat -c %s "$log")" -le 1024 ] || fail "the frame log grew past the limit"
stop_saver "$saver"

echo "PASS"
