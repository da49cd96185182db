#!/usr/bin/env bash
# orvandel --background under headless sway: what lands in each output's
# buffers is the headless runner's picture for the same seed, settings and
# frame times; a show of its own on each output (and on one added), below a
# terminal that stays visible and keeps the keyboard; one output alone by --output or
# SWAYLOCK_PLUGIN_OUTPUT_NAME; a connection handed over in WAYLAND_SOCKET;
# SIGTERM ends it at once, by that signal, as it ends the hosted X11 saver;
# the compositor's end ends it with status 0.
. "$(dirname "$0")/wayland_lib.sh"
RUNNER=${RUNNER:?path to orvandel-render}
PROBE=${PROBE:?path to orvandel-wayland-probe}

start_sway

echo "-- the same pictures as the runner"
# same_picture SEED FRAMES FRAME_MS "RUNNER-OPTIONS" OPTION...: the probe's
# last pictures on both outputs against the runner's (the second output's
# show has the next seed).
same_picture() {
    local seed=$1 frames=$2 ms=$3 runner_options=$4 n; shift 4
    as_user_exec "$PROBE" "$seed" "$frames" "$ms" --background "$@" >"$WORK/probe.log" 2>&1 &
    local probe=$!
    WL_PIDS+=($probe)
    for n in 1 2; do
        # shellcheck disable=SC2086
        "$RUNNER" --seed $((seed + n - 1)) --frames "$frames" --frame-ms "$ms" --size "${OUTPUT_W}x$OUTPUT_H" \
            --every "$frames" --png-dir "$WORK/runner-$n" $runner_options >/dev/null || fail "the runner failed"
    done
    # The probe holds its last pictures once it has drawn them: two shots alike.
    wait_until 30 settled HEADLESS-2 || fail "the probe's pictures do not settle: $(cat "$WORK/probe.log")"
    for n in 1 2; do
        shot "HEADLESS-$n" "$WORK/probe-$n.png"
        local expected=$WORK/runner-$n/frame-$(printf %06d "$frames").png
        [ "$(lit "$expected")" -gt 1000 ] || fail "the runner's picture is nearly black"
        DIFFERENT[$n]=$(differ "$WORK/probe-$n.png" "$expected")
    done
    kill -TERM "$probe"
    wait "$probe" || true
}
settled() {
    shot "$1" "$WORK/s1.png" && sleep 0.5 && shot "$1" "$WORK/s2.png" &&
        [ "$(lit "$WORK/s2.png")" -gt 1000 ] && [ "$(differ "$WORK/s1.png" "$WORK/s2.png")" = 0 ]
}
DIFFERENT=()
# The second output at scale 2: its show is drawn at its physical pixels, so
# it too is the runner's picture at the full size, not a doubled half.
as_user swaymsg output HEADLESS-2 scale 2 >/dev/null
same_picture 5 90 16 ""
[ "${DIFFERENT[1]}" = 0 ] && [ "${DIFFERENT[2]}" = 0 ] ||
    fail "pixels differ from the runner's: ${DIFFERENT[1]} on HEADLESS-1, ${DIFFERENT[2]} on HEADLESS-2 (scale 2)"
echo "   ${OUTPUT_W} x $OUTPUT_H, 90 frames, seeds 5 and 6: identical on both outputs, the second at scale 2"
as_user swaymsg output HEADLESS-2 scale 1 >/dev/null
same_picture 9 120 10 "--setting O1=5 --setting O3=3 --setting C1=0 --setting C3=0" \
    --launch-interval 5 --afterimage 3 --no-tails --no-glow
[ "${DIFFERENT[1]}" = 0 ] && [ "${DIFFERENT[2]}" = 0 ] ||
    fail "with setting options: ${DIFFERENT[1]} and ${DIFFERENT[2]} pixels differ from the runner's"
echo "   with setting options: identical"

echo "-- a show on each output, below a terminal"
start_terminal
# A window over part of the first output, the background around it.
as_user swaymsg "[pid=$TERMINAL_PID] floating enable, resize set 400 300, move position 100 100" >/dev/null
as_user_exec "$ORVANDEL" --background >"$WORK/background.log" 2>&1 &
SHOW=$!
WL_PIDS+=($SHOW)
wait_until 15 animates HEADLESS-1 || fail "no show on HEADLESS-1: $(cat "$WORK/background.log")"
animates HEADLESS-2 || fail "no show on HEADLESS-2"
shot HEADLESS-1 "$WORK/one.png"
shot HEADLESS-2 "$WORK/two.png"
[ "$(differ "$WORK/one.png" "$WORK/two.png")" -gt 1000 ] || fail "the two outputs show the same show"
echo "   both outputs animate, each its own show"
# The terminal's place on the output, from the window tree (sway's
# coordinates are the first output's pixels).
rect=$(as_user swaymsg -t get_tree | python3 -c '
import json, sys
def walk(n):
    if n.get("pid") == int(sys.argv[1]):
        # Its lower half (the text cursor blinks in the top lines), 8 pixels
        # inside its edges: the rounded corners of the frame let the background through.
        r = n["rect"]; print("%dx%d+%d+%d" % (r["width"] - 16, r["height"] // 2 - 8, r["x"] + 8, r["y"] + r["height"] // 2))
        sys.exit()
    for c in n.get("nodes", []) + n.get("floating_nodes", []): walk(c)
walk(json.load(sys.stdin))' "$TERMINAL_PID")
[ -n "$rect" ] || fail "the terminal is not in the window tree"
sleep 0.5
shot HEADLESS-1 "$WORK/later.png"
[ "$(differ "$WORK/one.png" "$WORK/later.png")" -gt 100 ] || fail "HEADLESS-1 does not animate"
convert "$WORK/one.png" -crop "$rect" +repage "$WORK/window-1.png"
convert "$WORK/later.png" -crop "$rect" +repage "$WORK/window-2.png"
[ "$(differ "$WORK/window-1.png" "$WORK/window-2.png")" = 0 ] || fail "the show shows through the terminal"
! in_tree "\"pid\": $SHOW" || fail "the background is in the window tree"
type_line beside && wait_until 5 typed beside || fail "keys typed over the background do not reach the terminal"
echo "   the terminal ($rect) stays in front, unchanged, and keeps the keyboard; no toplevel of ours"
keep_outputs wayland-background.png
as_user swaymsg create_output >/dev/null
wait_until 15 animates HEADLESS-3 || fail "no show on an output added while it runs"
echo "   an output added gets a show of its own"

start=$(date +%s%N)
kill -TERM "$SHOW"
wait "$SHOW" && status=0 || status=$?
elapsed=$(ms_since "$start")
[ "$status" -eq $((128 + 15)) ] || fail "SIGTERM ended it with status $status, not by the signal"
# Generous for a loaded machine; it ends from the signal handler itself.
[ "$elapsed" -lt 1000 ] || fail "SIGTERM took $elapsed ms"
echo "   SIGTERM ends it in $elapsed ms, by the signal"

echo "-- one output alone"
# only OUTPUT SHOWN STILL ENV...: the show on SHOWN, nothing of ours on STILL.
only() {
    local shown=$1 still=$2; shift 2
    EXTRA_ENV="$*" as_user_exec "$ORVANDEL" --background ${OPTIONS:-} >"$WORK/only.log" 2>&1 &
    local pid=$!
    WL_PIDS+=($pid)
    wait_until 15 animates "$shown" || fail "no show on $shown: $(cat "$WORK/only.log")"
    shot "$still" "$WORK/still-1.png"
    sleep 0.3
    shot "$still" "$WORK/still-2.png"
    [ "$(differ "$WORK/still-1.png" "$WORK/still-2.png")" = 0 ] || fail "$still shows a show too"
    kill -TERM "$pid"
    wait "$pid" || true
}
OPTIONS="--output HEADLESS-2" only HEADLESS-2 HEADLESS-1
echo "   --output HEADLESS-2: the show there alone"
only HEADLESS-1 HEADLESS-2 SWAYLOCK_PLUGIN_OUTPUT_NAME=HEADLESS-1
echo "   SWAYLOCK_PLUGIN_OUTPUT_NAME=HEADLESS-1: the show there alone"

echo "-- a connection handed over in WAYLAND_SOCKET, then the compositor's end"
# As a lock screen hands its client a connection: a connected socket in
# WAYLAND_SOCKET, no WAYLAND_DISPLAY.
as_user_exec python3 -c '
import os, socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.connect(os.path.join(os.environ["XDG_RUNTIME_DIR"], os.environ.pop("WAYLAND_DISPLAY")))
os.set_inheritable(s.fileno(), True)
os.environ["WAYLAND_SOCKET"] = str(s.fileno())
os.execv(sys.argv[1], sys.argv[1:])' "$ORVANDEL" --background >"$WORK/socket.log" 2>&1 &
SHOW=$!
WL_PIDS+=($SHOW)
wait_until 15 animates HEADLESS-1 || fail "no show through WAYLAND_SOCKET: $(cat "$WORK/socket.log")"
grep -q '^WAYLAND_SOCKET=' "/proc/$SHOW/environ" && ! grep -q '^WAYLAND_DISPLAY=' <(tr '\0' '\n' <"/proc/$SHOW/environ") ||
    fail "the show did not get the connection in WAYLAND_SOCKET alone"
echo "   it draws through the connection handed over"
kill -TERM "${WL_PIDS[0]}"
wait_for_exit "$SHOW" 10 || fail "the compositor ended and the background still runs"
[ "$EXIT_STATUS" -eq 0 ] || fail "the compositor's end ended it with status $EXIT_STATUS"
echo "   the compositor's end ends it with status 0"
echo "PASS"
