#!/usr/bin/env bash
# "/S" under headless sway: the show on an overlay surface of the first
# output over a terminal, the second output black, nothing in the window
# tree; motion, keys and a second copy leave it running and no key reaches
# the terminal; an output added is covered black; a click on the black output
# ends it. Chosen with ORVANDEL_OUTPUT, the show goes on the second output.
# (Sway 1.7 cannot take a headless output away: "output X disable" keeps its
# wl_output and our surfaces on it, so the show's output going away is not
# played here.)
. "$(dirname "$0")/wayland_lib.sh"

echo "-- /S over a terminal on two outputs"
start_sway
start_terminal
start_pointer HEADLESS-2
type_line before && wait_until 5 typed before || fail "typed keys do not reach the terminal before the show"
# The protocol log tells what cursor the show sets.
EXTRA_ENV=WAYLAND_DEBUG=1 as_user_exec "$ORVANDEL" /S >"$WORK/show.log" 2>&1 &
SHOW=$!
WL_PIDS+=($SHOW)
wait_until 15 animates HEADLESS-1 || fail "no show animates on the first output: $(cat "$WORK/show.log")"
wait_until 5 black HEADLESS-2 || fail "the second output is not all black"
echo "   the show animates on HEADLESS-1, HEADLESS-2 is black"
! in_tree "\"pid\": $SHOW" || fail "the show is in the window tree"
in_tree "\"pid\": $TERMINAL_PID" || fail "the terminal left the tree"
echo "   no toplevel of ours in the window tree"

rfb move 400 300
rfb move 10 10
type_line during
rfb key 0x62
sleep 0.5
kill -0 "$SHOW" 2>/dev/null || fail "motion or keys ended the show"
grep -q 'wl_pointer@[0-9]*\.enter' "$WORK/show.log" || fail "the pointer never entered the show's surfaces"
grep -q 'wl_pointer@[0-9]*\.set_cursor([0-9]*, nil, 0, 0)' "$WORK/show.log" || fail "the cursor was not hidden"
! typed during || fail "keys typed during the show reached the terminal"
as_user_exec "$ORVANDEL" /S >"$WORK/second.log" 2>&1 & second=$!
wait_for_exit "$second" 10 && [ "$EXIT_STATUS" -eq 0 ] || fail "a second copy did not end at once with status 0"
echo "   motion, keys and a second copy leave it running; no key reached the terminal; no cursor"
keep_outputs wayland-show.png

as_user swaymsg create_output >/dev/null
wait_until 10 black HEADLESS-3 || fail "the added output is not covered black"
kill -0 "$SHOW" 2>/dev/null || fail "an output added ended the show"
animates HEADLESS-1 || fail "the show stopped when an output came"
echo "   an output added is covered black, and the show goes on"

start=$(date +%s%N)
rfb click 300 200
wait_for_exit "$SHOW" 5 || fail "a click on the black output did not end the show"
[ "$EXIT_STATUS" -eq 0 ] || fail "the click ended the show with status $EXIT_STATUS"
echo "   a click on the black output ends it ($(ms_since "$start") ms, status 0)"
# The click focused the second output: the terminal is given the keyboard back.
as_user swaymsg "[pid=$TERMINAL_PID] focus" >/dev/null
type_line after && wait_until 5 typed after || fail "keys do not reach the terminal after the show"

echo "-- ORVANDEL_OUTPUT=HEADLESS-2, clicked on itself"
EXTRA_ENV=ORVANDEL_OUTPUT=HEADLESS-2 as_user_exec "$ORVANDEL" /S >"$WORK/show2.log" 2>&1 &
SHOW=$!
WL_PIDS+=($SHOW)
wait_until 15 animates HEADLESS-2 || fail "no show on HEADLESS-2: $(cat "$WORK/show2.log")"
black HEADLESS-1 || fail "HEADLESS-1 is not black"
rfb click 100 100
wait_for_exit "$SHOW" 5 && [ "$EXIT_STATUS" -eq 0 ] || fail "a click on the show did not end it with status 0"
echo "   the show on HEADLESS-2, HEADLESS-1 black; a click on the show ends it"
echo "PASS"
