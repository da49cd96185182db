#!/usr/bin/env bash
# XScreenSaver's settings program with the installed orvandel.xml: Orvandel in
# its list with its description, its preview running the show, its Settings…
# window with the controls, and each control changed giving the option the
# program takes. The panel is the one place that sets the saver: with other
# settings stored by the options dialog, the show takes what the panel shows. Needs the package installed (the settings program reads only
# /usr/share/xscreensaver/config); package_e2e runs it after dpkg -i.
. "$(dirname "$0")/real_host_lib.sh"
CONFIG=/usr/share/xscreensaver/config/orvandel.xml
[ -e "$CONFIG" ] || { echo "SKIP: $CONFIG is not installed"; exit $SKIP; }
command -v xscreensaver-settings >/dev/null || { echo "SKIP: xscreensaver is not installed"; exit $SKIP; }
SCREEN_W=1560 SCREEN_H=750 start_xvfb -noreset

cat >"$HOST_HOME/.xscreensaver" <<CONFIG
mode:		one
selected:	0
lock:		False
splash:		False
programs:	"Orvandel"  $ORVANDEL --root --no-stored-settings	    \n
CONFIG
# What the options dialog would have stored: fewer shells, no tails.
mkdir -p "$HOST_HOME/.config"
printf '[Option]\nO1=80\nC1=0\n' >"$HOST_HOME/.config/Orvandel.ini"
chown -R "$HOST_USER:" "$HOST_HOME/.xscreensaver" "$HOST_HOME/.config"
# The settings each preview copy took, last one last.
log=$HOST_HOME/frames.log
took() { grep '^# settings' "$log" 2>/dev/null | tail -n 1 | sed 's/^# settings //'; }
# Without its daemon the settings program asks to start one.
as_host_user xscreensaver -no-splash >"$WORK/xscreensaver.log" 2>&1 & HOST_PIDS+=($!)
wait_until "$PATIENCE" as_host_user xscreensaver-command -version >/dev/null 2>&1 || fail "the daemon did not start"
as_host_user env ORVANDEL_FRAME_LOG="$log" xscreensaver-settings >"$WORK/settings.log" 2>&1 & HOST_PIDS+=($!)

# preview_args: the command line of the one preview copy running now.
preview_args() {
    local pids
    pids=$(savers)
    [ "$(wc -w <<<"$pids")" -eq 1 ] && tr '\0' ' ' <"/proc/$pids/cmdline" 2>/dev/null
}
# preview_runs_with ARGS: the copy runs with the controls' options ARGS, before --window-id.
preview_runs_with() { [[ $(preview_args) =~ ^"$ORVANDEL --root --no-stored-settings $1"--window-id\ 0x[0-9A-Fa-f]+\ $ ]]; }
# preview_took SETTINGS: the newest preview copy has drawn with those settings.
preview_took() { [ "$(took)" = "$1" ]; }
DEFAULTS="launch_base=20 view_interval=500 tails=1 bursts=1 texture=1"
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; }

echo "-- the preview runs the show in the settings program's window"
wait_until "$PATIENCE" preview_runs_with "" || fail "no preview copy: '$(preview_args)'; $(tail -n 3 "$WORK/settings.log")"
preview=$(window_named "XScreenSaver Settings Preview")
[ -n "$preview" ] || fail "no preview window"
lit_preview() {
    import -window "$preview" "$WORK/preview.png" 2>/dev/null &&
        [ "$(convert "$WORK/preview.png" -colorspace gray -threshold 0 -format '%[fx:round(mean*w*h)]' info:)" -gt 200 ]
}
wait_until "$PATIENCE" lit_preview || fail "the preview stays black"
wait_until "$PATIENCE" preview_took "$DEFAULTS" || fail "the preview took '$(took)', not the defaults the panel shows"

echo "-- Settings… shows Orvandel's controls"
main=$(window_named "XScreenSaver: Orvandel Settings" | head -n 1)
[ -n "$main" ] || fail "the settings program does not show Orvandel: $(xdotool search --onlyvisible --name . getwindowname %@)"
xdotool mousemove --window "$main" 915 630 click 1
# controls_window: the second window of that title, the size of a column of six controls.
controls_window() {
    local w
    for w in $(window_named "XScreenSaver: Orvandel Settings"); do
        [ "$w" != "$main" ] && echo "$w" && return 0
    done
    return 1
}
wait_until "$PATIENCE" controls_window >/dev/null || fail "no Settings… window"
controls=$(controls_window)
sleep 1
keep_screenshot xscreensaver-settings.png

echo "-- each control changed restarts the preview with its option"
# click X Y: a click at that point of the controls window.
click() { xdotool mousemove --window "$controls" "$1" "$2" click 1; }
click 38 244   # Tails (尾の表示) off
wait_until "$PATIENCE" preview_runs_with "--no-tails " || fail "tails off gave '$(preview_args)'"
wait_until "$PATIENCE" preview_took "${DEFAULTS/tails=1/tails=0}" || fail "tails off: the preview took '$(took)'"
click 121 200  # How short afterimages are (残像の時間) to its left end, 1
wait_until "$PATIENCE" preview_runs_with "--afterimage 1 --no-tails " || fail "afterimage 1 gave '$(preview_args)'"
click 38 303   # Glow texture (テクスチャの貼り付け) off
wait_until "$PATIENCE" preview_runs_with "--afterimage 1 --no-tails --no-glow " || fail "glow off gave '$(preview_args)'"
wait_until "$PATIENCE" preview_took "launch_base=20 view_interval=500 tails=0 bursts=1 texture=0" ||
    fail "glow off: the preview took '$(took)'"
click 38 244   # tails on again: no option, the default, though tails are off in the stored settings
wait_until "$PATIENCE" preview_runs_with "--afterimage 1 --no-glow " || fail "tails on gave '$(preview_args)'"
wait_until "$PATIENCE" preview_took "${DEFAULTS/texture=1/texture=0}" || fail "tails on: the preview took '$(took)'"
echo "   the preview runs as: $(preview_args)"
echo "PASS"
