#!/usr/bin/env bash
# XSecureLock runs Orvandel through XSECURELOCK_SAVER on two monitors: a copy
# per monitor started with -root alone and a decimal XSCREENSAVER_WINDOW,
# each drawing into its window; all end when the locker stops its savers.
. "$(dirname "$0")/real_host_lib.sh"
command -v xsecurelock >/dev/null || { echo "SKIP: xsecurelock is not installed"; exit $SKIP; }
start_two_monitors

echo "-- locked: a copy per monitor draws"
as_host_user env XSECURELOCK_SAVER="$ORVANDEL" xsecurelock >"$WORK/xsecurelock.log" 2>&1 & locker=$!
HOST_PIDS+=("$locker")
locked=$(date +%s%N)
wait_until "$PATIENCE" both_monitors_drawn 2 ||
    fail "$(saver_count) savers, lit pixels $(monitor_lit 0) and $(monitor_lit 1); $(cat "$WORK/xsecurelock.log")"
echo "   both monitors drawn $(ms_since "$locked") ms after the lock"
for pid in $(savers); do
    args=$(tr '\0' ' ' <"/proc/$pid/cmdline")
    [ "$args" = "$ORVANDEL -root " ] || fail "started as '$args'"
    window=$(saver_environment "$pid" XSCREENSAVER_WINDOW)
    [[ $window =~ ^[0-9]+$ ]] || fail "XSCREENSAVER_WINDOW '$window' is not decimal"
done
keep_screenshot hosted-xsecurelock-two-monitors.png

echo "-- the locker ends: its savers end"
# The process that runs as the user, not runuser around it.
pkill -TERM -u "$HOST_USER" -x xsecurelock
ended=$(date +%s%N)
wait_until "$PATIENCE" no_savers || fail "still running after the locker ended: $(savers)"
echo "   all ended $(ms_since "$ended") ms after the locker's SIGTERM"
echo "PASS"
