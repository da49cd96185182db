#!/usr/bin/env bash
# The real XScreenSaver daemon (Debian's xscreensaver 6) runs Orvandel on two
# monitors: one copy per monitor, each drawing into the host's window, and
# all of them gone at once when the host deactivates.
. "$(dirname "$0")/real_host_lib.sh"
command -v xscreensaver >/dev/null || { echo "SKIP: xscreensaver is not installed"; exit $SKIP; }
start_two_monitors

# Only Orvandel, started as a user's programs: line starts it.
cat >"$HOST_HOME/.xscreensaver" <<CONFIG
mode:		one
selected:	0
lock:		False
fade:		False
unfade:		False
splash:		False
dpmsEnabled:	False
timeout:	0:30:00
cycle:		0:30:00
programs:	"Orvandel"  $ORVANDEL --root	    \n
CONFIG
chown "$HOST_USER:" "$HOST_HOME/.xscreensaver"

# -deactivate: the daemon stops its helper xscreensaver-gfx, which stops the
# savers with SIGTERM and takes their windows with it. Every copy must end
# then. The helper itself, just after it has started, at times
# lets the daemon's signal pass unheeded for seconds (it has no handler for it
# yet, and goes on until its next event): then the savers, sent nothing, go on
# drawing into its live windows, as any saver would, and the wait for their
# end starts when the helper acts.
helper_gone() { ! pgrep -u "$HOST_USER" -f '^xscreensaver-gfx' >/dev/null; }
deactivate() {
    as_host_user xscreensaver-command -deactivate >/dev/null
    local sent helper
    sent=$(date +%s%N)
    wait_until "$PATIENCE" helper_gone || fail "the daemon's xscreensaver-gfx did not end on -deactivate"
    helper=$(ms_since "$sent")
    if [ "$helper" -le 500 ]; then
        wait_until "$PATIENCE" no_savers || fail "still running after -deactivate: $(savers)"
        [ "$(ms_since "$sent")" -le 1000 ] || fail "ended only $(ms_since "$sent") ms after -deactivate"
    else
        echo "   (xscreensaver-gfx took $helper ms to act on -deactivate)"
        wait_until "$PATIENCE" no_savers || fail "still running after xscreensaver-gfx ended: $(savers)"
    fi
    echo "   all ended $(ms_since "$sent") ms after -deactivate"
    # The daemon names a copy's end when it reaps the copy before its helper
    # goes, at times: then only as the normal end by the SIGTERM it sent.
    # Any other line about a copy (a crash, a status, a stop, a copy that
    # would not die) is a failure.
    local odd
    odd=$(grep -i "orvandel" "$WORK/xscreensaver.log" |
        grep -v ': forked "[^"]*orvandel --root" in pid \|: killing pid [0-9]* (\|exited normally with SIGTERM$' || true)
    [ -z "$odd" ] || fail "the daemon saw a copy end badly: $odd"
}

as_host_user xscreensaver -no-splash -verbose >"$WORK/xscreensaver.log" 2>&1 & HOST_PIDS+=($!)
wait_until "$PATIENCE" as_host_user xscreensaver-command -version >/dev/null 2>&1 || fail "the daemon did not start"

echo "-- -activate: an Orvandel per monitor draws into the host's windows"
as_host_user xscreensaver-command -activate >/dev/null
activated=$(date +%s%N)
wait_until "$PATIENCE" both_monitors_drawn 2 ||
    fail "$(saver_count) savers, lit pixels $(monitor_lit 0) and $(monitor_lit 1); $(tail -n 5 "$WORK/xscreensaver.log")"
echo "   both monitors drawn $(ms_since "$activated") ms after -activate"
windows=()
for pid in $(savers); do
    args=$(tr '\0' ' ' <"/proc/$pid/cmdline")
    [ "$args" = "$ORVANDEL --root " ] || fail "started as '$args'"
    windows+=("$(saver_environment "$pid" XSCREENSAVER_WINDOW)")
done
[ "${windows[0]}" != "${windows[1]}" ] || fail "both copies draw into ${windows[0]}"
[[ ${windows[0]} == 0x* && ${windows[1]} == 0x* ]] || fail "windows ${windows[*]}"
sleep 2
[ "$(saver_count)" -eq 2 ] || fail "a copy ended by itself"
keep_screenshot hosted-xscreensaver-two-monitors.png

echo "-- -deactivate: every copy ends, nothing left"
deactivate
locks=$(find "$HOST_HOME" -name '*.lock' -o -name 'orvandel*' | grep -v '/\.xscreensaver' || true)
[ -z "$locks" ] || fail "left behind: $locks"

echo "-- and once more: the host can start it again at once"
as_host_user xscreensaver-command -activate >/dev/null
wait_until "$PATIENCE" both_monitors_drawn 2 || fail "the second activation drew nothing"
sleep 1
deactivate
as_host_user xscreensaver-command -exit >/dev/null
echo "PASS"
