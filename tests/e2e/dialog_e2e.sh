#!/usr/bin/env bash
# The options dialog of the real program on an Xvfb display, driven with the
# mouse and keyboard: what OK, cancel and Escape write, bad stored values, and
# a settings file that cannot be written.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/dialog_lib.sh"

start_xvfb
settings=$XDG_CONFIG_HOME/Orvandel.ini

open_dialog() {
    "$ORVANDEL" "$@" & dialog=$!; PIDS+=("$dialog")
    win=$(wait_for_window "$caption") || fail "no dialog for '$*'"
}
expect_end() {
    wait_for_exit "$dialog" || fail "the dialog did not end: $1"
    [ "$EXIT_STATUS" -eq 0 ] || fail "status $EXIT_STATUS: $1"
}

echo "-- /c maps the dialog with its client area whole"
rm -f "$settings"
open_dialog /c
size=$(xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w"x"h}')
[ "$size" = "345x233" ] || fail "client area $size"

echo "-- the dialog has no owner window at the X level"
owner=$(xprop -id "$win" WM_TRANSIENT_FOR)
[[ "$owner" == *"not found"* ]] || fail "the dialog has an owner: $owner"

echo "-- recommended, then OK, writes the recommended values and ends"
click "$win" "$RECOMMENDED"
[ ! -e "$settings" ] || fail "recommended wrote the settings"
click "$win" "$OK"
expect_end "OK"
[ "$(cat "$settings")" = "$(printf '[Option]\nO1=20\nO2=500\nO3=1\nC1=0\nC2=1\nC3=1')" ] ||
    fail "stored: $(cat "$settings")"

echo "-- defaults, then cancel, leaves the file byte for byte"
printf '; mine\n[Option]\nO1=7\nO2=300\nO3=16\nC1=0\nC2=2\nC3=0\n' >"$settings"
before=$(sha256sum "$settings")
open_dialog /c:1234
click "$win" "$DEFAULTS"
click "$win" "$CANCEL"
expect_end "cancel"
[ "$(sha256sum "$settings")" = "$before" ] || fail "cancel changed the settings"

echo "-- Escape ends without writing"
open_dialog
click "$win" "$RECOMMENDED"
xdotool windowfocus --sync "$win" key Escape
expect_end "Escape"
[ "$(sha256sum "$settings")" = "$before" ] || fail "Escape changed the settings"

echo "-- bad stored values: one message first, then the dialog at their defaults"
printf '[Option]\nO1=30\nO2=5\nC1=x\n' >"$settings"
"$ORVANDEL" /c & dialog=$!; PIDS+=("$dialog")
box=$(wait_for_window "$caption") || fail "no message about the bad values"
[ "$(windows | wc -l)" -eq 1 ] || fail "the dialog opened before the message was answered"
answer "$box"
win=$(wait_for_window "$caption") || fail "no dialog after the message"
[ "$win" != "$box" ] || fail "the message did not close"
[ "$(cat "$settings")" = "$(printf '[Option]\nO1=30\nO2=5\nC1=x')" ] || fail "the message wrote the settings"
click "$win" "$OK"
expect_end "OK after the message"
[ "$(cat "$settings")" = "$(printf '[Option]\nO1=30\nO2=50\nC1=1\nO3=6\nC2=1\nC3=1')" ] ||
    fail "stored after bad values: $(cat "$settings")"

echo "-- a read-only settings file: OK reports it, keeps the file, and the dialog stays"
printf '[Option]\nO1=9\n' >"$settings"
chmod 444 "$settings"
before=$(sha256sum "$settings")
open_dialog /c
click "$win" "$RECOMMENDED"
click "$win" "$OK"
wait_for_windows 2 || fail "no message about the failed save"
kill -0 "$dialog" 2>/dev/null || fail "a failed save ended the program"
[ "$(sha256sum "$settings")" = "$before" ] || fail "the read-only file changed"
answer "$(windows | grep -vx "$win" | head -n 1)"
click "$win" "$CANCEL"
expect_end "cancel after a failed save"
[ "$(sha256sum "$settings")" = "$before" ] || fail "the read-only file changed"
chmod 644 "$settings"

echo "PASS"
