#!/usr/bin/env bash
# The MATE screen saver (mate-screensaver) runs Orvandel from the installed
# /usr/share/applications/screensavers/orvandel.desktop: chosen as its one
# theme, it starts `orvandel --root` with XSCREENSAVER_WINDOW in its own plain
# environment, the saver draws, and it ends when the host deactivates.
# package_e2e runs it after dpkg -i.
ENTRY=/usr/share/applications/screensavers/orvandel.desktop
[ -e "$ENTRY" ] || { echo "SKIP: $ENTRY is not installed"; exit 77; }
command -v mate-screensaver >/dev/null && command -v dbus-run-session >/dev/null ||
    { echo "SKIP: mate-screensaver is not installed"; exit 77; }
# A session bus of its own, as in a MATE session (the entry shows only there).
[ -n "${ORVANDEL_SESSION:-}" ] ||
    exec env ORVANDEL_SESSION=1 XDG_CURRENT_DESKTOP=MATE dbus-run-session -- bash "$0" "$@"
. "$(dirname "$0")/lib.sh"
start_xvfb

# Its settings come from GSettings: the host's schemas with our choice as
# their defaults, kept in memory, so nothing of the machine's is touched.
mkdir "$WORK/schemas"
cp /usr/share/glib-2.0/schemas/org.mate.*.gschema.xml "$WORK/schemas/"
cat >"$WORK/schemas/99_orvandel.gschema.override" <<'OVERRIDE'
[org.mate.screensaver]
mode='single'
themes=['screensavers-orvandel']
lock-enabled=false
idle-activation-enabled=false
OVERRIDE
glib-compile-schemas "$WORK/schemas" || fail "cannot compile the schemas"
export GSETTINGS_BACKEND=memory GSETTINGS_SCHEMA_DIR=$WORK/schemas

mate-screensaver --no-daemon >"$WORK/mate-screensaver.log" 2>&1 & host=$!
PIDS+=("$host")
until mate-screensaver-command --query >/dev/null 2>&1; do
    kill -0 "$host" 2>/dev/null || fail "mate-screensaver ended: $(tail -n 3 "$WORK/mate-screensaver.log")"
    sleep 0.1
done

# saver: the copy the host runs now (one that has ended stays a zombie until the host reaps it).
saver() {
    local pid
    for pid in $(pgrep -P "$host" -x orvandel); do
        [ "$(cut -d' ' -f3 "/proc/$pid/stat" 2>/dev/null)" = Z ] || echo "$pid"
    done
}
running() { [ -n "$(saver)" ]; }
stopped() { [ -z "$(saver)" ]; }
lit() {
    import -window root "$WORK/shot.png" 2>/dev/null &&
        [ "$(convert "$WORK/shot.png" -colorspace gray -threshold 0 -format '%[fx:round(mean*w*h)]' info:)" -gt 1000 ]
}

echo "-- --activate: the theme's saver draws"
mate-screensaver-command --activate >/dev/null
wait_until "$PATIENCE" running || fail "no saver started: $(tail -n 3 "$WORK/mate-screensaver.log")"
pid=$(saver)
args=$(tr '\0' ' ' <"/proc/$pid/cmdline")
[ "$args" = "orvandel --root " ] || fail "started as '$args'"
window=$(tr '\0' '\n' <"/proc/$pid/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
[[ $window =~ ^0x[0-9a-fA-F]+$ ]] || fail "XSCREENSAVER_WINDOW '$window'"
wait_until "$PATIENCE" lit || fail "the screen stays black"

echo "-- --deactivate: the saver ends"
mate-screensaver-command --deactivate >/dev/null
wait_until "$PATIENCE" stopped || fail "still running after --deactivate"
mate-screensaver-command --exit >/dev/null 2>&1 || true
wait "$host" 2>/dev/null || true
echo "PASS"
