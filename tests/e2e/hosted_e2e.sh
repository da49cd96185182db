#!/usr/bin/env bash
# The hosted saver in windows of a stand-in host, as the preview of a host's
# settings program uses it: drawing at the window's size, following a resize,
# ending with the window, the signals, the pause, and bad input.
. "$(dirname "$0")/hosted_lib.sh"
start_xvfb
start_host
log=$WORK/frames.log

echo "-- a 423 x 237 preview window is drawn into"
new_window 423 237
ORVANDEL_FRAME_LOG=$log "$ORVANDEL" --root --window-id "$WIN_HEX" & saver=$!; PIDS+=("$saver")
wait_until "$PATIENCE" window_drawn "$WIN" || fail "nothing drawn into the preview window"
grep -q "^# window $WIN depth 24 shared-memory images (memory files)" "$log" || fail "log: $(head -n 1 "$log")"
grep -q "size=423x237" "$log" || fail "frames not at the window's size"

echo "-- no window of its own, and no buttons, keys or motion selected on the host's"
children=$(xwininfo -root -children | grep -c '^ *0x' || true)
[ "$children" -eq 1 ] || fail "$children windows on the root, not only the host's: $(xwininfo -root -children)"
host masks
masks=$((${ANSWER#masks }))
# KeyPress 1, KeyRelease 2, ButtonPress 4, ButtonRelease 8, PointerMotion 0x40
[ $((masks & 0x4F)) -eq 0 ] || fail "input events selected on the host's window: $ANSWER"

echo "-- a click and keys on it do not end it"
xdotool mousemove 100 100 click 1 key a key Escape sleep 0.3
kill -0 "$saver" 2>/dev/null || fail "a click or key ended the hosted saver"

echo "-- resized to 800 x 450, the next frames fill it"
host resize 800 450
resized=$(date +%s%N)
wait_until "$PATIENCE" grep -q "size=800x450" "$log" || fail "no frame at 800 x 450"
echo "   first 800 x 450 frame after $(ms_since "$resized") ms"
# Lit pixels beyond the old size: the show's picture covers the new one.
wait_until "$PATIENCE" window_drawn "$WIN" 377x450+423+0 || fail "nothing drawn right of the old width"
before=$(frames "$log")
sleep 0.5
[ "$(frames "$log")" -gt $((before + 10)) ] || fail "the show froze after the resize"
[ -z "$(grep size= "$log" | tail -n 5 | grep -v size=800x450)" ] || fail "frames not at the new size"

echo "-- destroyed, it ends with status 0"
destroyed=$(date +%s%N)
host destroy
wait_for_exit "$saver" || fail "the saver did not end with its window"
[ "$EXIT_STATUS" -eq 0 ] || fail "status $EXIT_STATUS after the window's end"
echo "   ended $(ms_since "$destroyed") ms after the destroy"

echo "-- SIGTERM, SIGINT and SIGHUP end it within 100 ms, by that signal"
for sig in TERM INT HUP; do
    new_window 640 480
    rm -f "$log"
    ORVANDEL_FRAME_LOG=$log "$ORVANDEL" -root -window-id "$WIN" & saver=$!; PIDS+=("$saver")
    wait_until "$PATIENCE" has_frames "$log" 20 || fail "no frames"
    sent=$(date +%s%N)
    kill -"$sig" "$saver"
    wait "$saver" && status=0 || status=$?
    took=$(ms_since "$sent")
    echo "   SIG$sig: $took ms, status $status"
    [ "$status" -eq $((128 + $(kill -l "$sig"))) ] || fail "status $status after SIG$sig, not an end by it"
    [ "$took" -lt 100 ] || fail "SIG$sig took $took ms"
    host destroy
done

echo "-- stopped at any moment of its start or its frames, it leaves no shared memory behind"
new_window 1024 768
pids=()
for delay in 0 0.01 0.02 0.03 0.04 0.05 0.06 0.08 0.1 0.12 0.15 0.2 0.25 0.3 0.4; do
    "$ORVANDEL" --root --window-id "$WIN" & saver=$!
    sleep "$delay"
    kill -TERM "$saver"
    wait "$saver" || true
    pids+=("$saver")
done
left=$(ipcs -m -p | awk 'NR > 3 { print $3 }' | grep -Fx -f <(printf '%s\n' "${pids[@]}") || true)
[ -z "$left" ] || fail "shared memory left by the saver's processes $left: $(ipcs -m -p)"
host destroy

echo "-- XSCREENSAVER_WINDOW in decimal with -root, as XSecureLock passes it"
new_window 320 200
XSCREENSAVER_WINDOW=$WIN "$ORVANDEL" -root & saver=$!; PIDS+=("$saver")
wait_until "$PATIENCE" window_drawn "$WIN" || fail "nothing drawn into the XSCREENSAVER_WINDOW window"
stop_saver "$saver"

echo "-- in the plain environment MATE and XFCE give it: no XDG_ or QT_ variables"
mkdir -p "$WORK/home"
env -i DISPLAY="$DISPLAY" HOME="$WORK/home" PATH=/usr/bin:/bin XSCREENSAVER_WINDOW="$WIN_HEX" "$ORVANDEL" --root \
    & saver=$!; PIDS+=("$saver")
wait_until "$PATIENCE" window_drawn "$WIN" || fail "nothing drawn in a plain environment"
stop_saver "$saver"

echo "-- the program with setting options and --fps (their pictures: hosted_identity_e2e)"
rm -f "$log"
ORVANDEL_FRAME_LOG=$log "$ORVANDEL" --root --window-id "$WIN" --fps --afterimage 16 --launch-interval 5 --no-tails \
    & saver=$!; PIDS+=("$saver")
wait_until "$PATIENCE" has_frames "$log" 150 || fail "no frames with setting options"
stop_saver "$saver"
host destroy

echo "-- a 32-bit window is drawn into, opaque"
new_window 300 200 32
"$ORVANDEL" --root --window-id "$WIN" & saver=$!; PIDS+=("$saver")
wait_until "$PATIENCE" window_drawn "$WIN" || fail "nothing drawn into a 32-bit window"
kill -TERM "$saver"; wait "$saver" || true
host destroy

echo "-- the show's own Qt platform is never a window system's"
new_window 320 200
QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-gone "$ORVANDEL" --root --window-id "$WIN" & saver=$!
PIDS+=("$saver")
wait_until "$PATIENCE" window_drawn "$WIN" || fail "a Wayland session kept it from drawing"
kill -TERM "$saver"; wait "$saver" || true
host destroy

echo "-- bad window ids and windows that do not exist: one line, status 1"
bad() {  # bad EXPECTED-TEXT ENVIRONMENT... -- ARGUMENTS...
    local want=$1 out status; shift
    local env=(); while [ "$1" != -- ]; do env+=("$1"); shift; done; shift
    out=$(env "${env[@]}" timeout 5 "$ORVANDEL" "$@" 2>&1) && status=0 || status=$?
    [ "$status" -eq 1 ] || fail "status $status for ${env[*]} $*: $out"
    [ "$(printf '%s\n' "$out" | wc -l)" -eq 1 ] || fail "more than one line for $*: $out"
    [[ $out == *"$want"* ]] || fail "'$out' does not say '$want'"
}
bad "not a window id" -- --root --window-id abc
bad "not a window id" -- --window-id 0x
bad "not a window id" XSCREENSAVER_WINDOW=wayland-token -- --root
bad "does not exist" -- --root --window-id 0x1fffff0
bad "does not exist" XSCREENSAVER_WINDOW=12345 -- -root
bad "cannot open the X display" DISPLAY=:9999 -- --root
[ "$(xwininfo -root -children | grep -c '^ *0x' || true)" -eq 0 ] || fail "a stray window is left"

echo "-- SIGSTOP for 20 s, then SIGCONT: the next frame runs one step, no jump"
new_window 640 360
rm -f "$log"
ORVANDEL_FRAME_LOG=$log "$ORVANDEL" --root --window-id "$WIN" & saver=$!; PIDS+=("$saver")
wait_until "$PATIENCE" has_frames "$log" 100 || fail "no frames before the stop"
kill -STOP "$saver"
stopped_at=$(frames "$log")
sleep 20
kill -CONT "$saver"
wait_until "$PATIENCE" has_frames "$log" $((stopped_at + 30)) || fail "no frames after SIGCONT"
kill -TERM "$saver"; wait "$saver" || true
awk -F'[ =]' -v from="$stopped_at" '
    /^frame=/ { frame = $2; tick = $4; step = $6; steps = $8
        if (frame > from - 5) {
            if (steps != 1) { print "frame " frame " is followed by " steps " steps"; bad = 1 }
            if (last != "" && tick - last > 200) { print "frame " frame " came " tick - last " ms after the one before"; bad = 1 }
        }
        last = tick }
    END { exit bad }' "$log" || fail "a jump after the pause"
resumed=$(awk -F'[ =]' -v from="$stopped_at" '/^frame=/ && $2 > from && $2 <= from + 3 { printf "%s ms ", $6 }' "$log")
echo "   frames around the resume last: $resumed"
host destroy

echo "-- 3840 x 2160: drawing, and a SIGTERM within 100 ms"
stop_xvfb
SCREEN_W=3840 SCREEN_H=2160 start_xvfb
start_host
new_window 3840 2160
times=()
for run in 1 2 3 4 5; do
    rm -f "$log"
    ORVANDEL_FRAME_LOG=$log "$ORVANDEL" --root --window-id "$WIN" & saver=$!; PIDS+=("$saver")
    wait_until "$PATIENCE" has_frames "$log" 30 || fail "no frames at 3840 x 2160"
    grep -q "size=3840x2160" "$log" || fail "not drawn at 3840 x 2160"
    sent=$(date +%s%N)
    kill -TERM "$saver"
    wait "$saver" && status=0 || status=$?
    took=$(ms_since "$sent")
    times+=("$took")
    [ "$status" -eq 143 ] || fail "status $status after SIGTERM at 3840 x 2160"
    [ "$took" -lt 100 ] || fail "SIGTERM at 3840 x 2160 took $took ms"
done
echo "   SIGTERM to exit at 3840 x 2160: ${times[*]} ms"
window_drawn "$WIN" || fail "nothing drawn at 3840 x 2160"

echo "-- the X server ends: the saver ends with status 0, at once"
"$ORVANDEL" --root --window-id "$WIN" & saver=$!; PIDS+=("$saver")
sleep 1
stop_xvfb
wait_for_exit "$saver" || fail "the saver outlived its X server"
[ "$EXIT_STATUS" -eq 0 ] || fail "status $EXIT_STATUS after the X server ended"

echo "-- a display of 16 bits: one line, status 1"
SCREEN_DEPTH=16 start_xvfb
out=$("$ORVANDEL" --root 2>&1) && status=0 || status=$?
[ "$status" -eq 1 ] || fail "status $status on a 16-bit display: $out"
[[ $out == *"depth of 16 bits; only 24 and 32"* ]] || fail "on a 16-bit display: $out"
stop_xvfb

echo "-- without MIT-SHM (as on a remote display): plain image requests, the same show"
start_xvfb -extension MIT-SHM
start_host
new_window 500 300
rm -f "$log"
ORVANDEL_FRAME_LOG=$log "$ORVANDEL" --root --window-id "$WIN" & saver=$!; PIDS+=("$saver")
wait_until "$PATIENCE" window_drawn "$WIN" || fail "nothing drawn without MIT-SHM"
grep -q "plain images" "$log" || fail "log: $(head -n 1 "$log")"
host resize 700 400
wait_until "$PATIENCE" grep -q "size=700x400" "$log" || fail "no resize without MIT-SHM"
stop_saver "$saver"

echo "-- on the root window"
"$ORVANDEL" --root & saver=$!; PIDS+=("$saver")
wait_until "$PATIENCE" window_drawn root || fail "nothing drawn on the root window"
stop_saver "$saver"
echo "PASS"
