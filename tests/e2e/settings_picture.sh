#!/usr/bin/env bash
# Not a test: a picture of XScreenSaver's settings program with Orvandel's
# preview and controls, for docs/. Needs root, xscreensaver, and Orvandel's
# settings file in /usr/share/xscreensaver/config/orvandel.xml (the package
# installs it). Clicks the first check box, tails, so that the preview runs
# again with --no-tails, as the settings program does on every change.
#   ORVANDEL=... settings_picture.sh OUTPUT.png
. "$(dirname "$0")/real_host_lib.sh"
out=${1:?output picture}
[ -e /usr/share/xscreensaver/config/orvandel.xml ] || fail "orvandel.xml is not installed"
SCREEN_W=1640 SCREEN_H=760 start_xvfb -noreset
cat >"$HOST_HOME/.xscreensaver" <<CONFIG
mode:		one
selected:	0
lock:		False
splash:		False
programs:	"Orvandel"  $ORVANDEL --root --no-stored-settings	    \n
CONFIG
chown "$HOST_USER:" "$HOST_HOME/.xscreensaver"
as_host_user xscreensaver -no-splash >"$WORK/xscreensaver.log" 2>&1 & HOST_PIDS+=($!)
wait_until "$PATIENCE" as_host_user xscreensaver-command -version >/dev/null 2>&1 || fail "the daemon did not start"
as_host_user xscreensaver-settings >"$WORK/settings.log" 2>&1 & HOST_PIDS+=($!)
one_saver() { [ "$(saver_count)" -eq 1 ]; }
wait_until "$PATIENCE" one_saver || fail "no preview"
sleep 2
# Its Settings... button, then the tails check box in the window it opens.
xdotool mousemove 915 630 click 1
sleep 2
xdotool mousemove 1224 235 click 1
sleep 3
args=$(tr '\0' ' ' <"/proc/$(savers)/cmdline")
[[ $args == *--no-tails* ]] || fail "the preview runs as '$args'"
import -window root -crop 1560x760+0+0 +repage "$out"
echo "$out: the preview runs as: $args"
