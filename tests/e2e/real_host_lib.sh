# Shared by the tests with the real screen-saver hosts. XScreenSaver will not
# run a saver as root and reads ~/.xscreensaver from the user's own home, so
# the host runs as an unprivileged user of the test's own, with a home in the
# test's folder, on a display of two monitors side by side: one 2048 x 768
# screen split by RandR into two monitors of 1024 x 768, which both hosts see
# as two (Xvfb's own two screens with Xinerama come out as one here).
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
SKIP=77
[ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root to make a user for the host"; exit $SKIP; }

MONITOR_W=1024
MONITOR_H=768
HOST_USER=orv-e2e-$$
HOST_HOME=$WORK/home
make_test_user "$HOST_USER" "$HOST_HOME"
HOST_PIDS=()

end_real_host() {
    end_test_user "$HOST_USER" "${HOST_PIDS[@]}"
    cleanup
}
trap end_real_host EXIT

start_two_monitors() {
    SCREEN_W=$((2 * MONITOR_W)) SCREEN_H=$MONITOR_H start_xvfb -noreset
    xrandr --setmonitor left "$MONITOR_W/271x$MONITOR_H/203+0+0" screen >/dev/null
    xrandr --setmonitor right "$MONITOR_W/271x$MONITOR_H/203+$MONITOR_W+0" none >/dev/null
    [ "$(xrandr --listmonitors | head -n 1)" = "Monitors: 2" ] || fail "no two monitors: $(xrandr --listmonitors)"
}

# as_host_user COMMAND...: runs it as the host's user, in a plain environment.
as_host_user() {
    runuser -u "$HOST_USER" -- env -i HOME="$HOST_HOME" USER="$HOST_USER" LOGNAME="$HOST_USER" \
        DISPLAY="$DISPLAY" PATH=/usr/local/bin:/usr/bin:/bin XDG_RUNTIME_DIR="$HOST_HOME/runtime" "$@"
}

# The copies that still run. One that has ended stays a zombie until its new
# parent reaps it, once the host that started it has gone; in a container the
# init process may take a second or more for that.
savers() {
    local pid
    for pid in $(pgrep -u "$HOST_USER" -x orvandel); do
        [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" = Z ] || echo "$pid"
    done
}
saver_count() { savers | wc -l; }
no_savers() { [ "$(saver_count)" -eq 0 ]; }

# monitor_lit N: non-black pixels of monitor N (0 left, 1 right) of the screen.
monitor_lit() {
    local file=$WORK/monitor-$1-$RANDOM.png
    import -window root -crop "${MONITOR_W}x$MONITOR_H+$(($1 * MONITOR_W))+0" +repage "$file" 2>/dev/null || { echo 0; return; }
    convert "$file" -colorspace gray -threshold 0 -format '%[fx:round(mean*w*h)]' info:
}

# both_monitors_drawn COUNT: COUNT savers run and both monitors show something.
both_monitors_drawn() {
    [ "$(saver_count)" -eq "$1" ] && [ "$(monitor_lit 0)" -gt 1000 ] && [ "$(monitor_lit 1)" -gt 1000 ]
}

# saver_environment PID NAME: the value of NAME in the process's environment.
saver_environment() { tr '\0' '\n' <"/proc/$1/environ" | sed -n "s/^$2=//p"; }

# A picture of the whole screen for docs/, when SCREENSHOT_DIR names a folder.
keep_screenshot() {
    [ -n "${SCREENSHOT_DIR:-}" ] && import -window root "$SCREENSHOT_DIR/$1" && echo "   kept $SCREENSHOT_DIR/$1"
    return 0
}


ms_since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
