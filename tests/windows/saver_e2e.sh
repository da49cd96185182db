#!/usr/bin/env bash
# The real orvandel.scr under Wine on an X display, driven as a user and as
# the Windows screen-saver host would: the show, a second copy, the dialog and
# its settings in the registry, stored values that are no use, and the
# preview in a window of another program.
#   saver_e2e.sh PATH/orvandel.scr PATH/preview_parent.exe
# ORVANDEL_DISPLAY names the display to use (else a private Xvfb is started);
# with ORVANDEL_SCREENSHOTS=DIR the show's and the dialog's pictures go there.
set -euo pipefail
scr=$1
preview_parent=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
wine_run=$root/scripts/lib/wine-run
work=$(mktemp -d)
pids=()
xvfb=
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
    reg_clear
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# A step that stops the script through set -e names itself.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

if [ -n "${ORVANDEL_DISPLAY:-}" ]; then
    export DISPLAY=$ORVANDEL_DISPLAY
else
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/fd" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do [ -s "$work/fd" ] && break; sleep 0.1; done
    export DISPLAY=:$(head -1 "$work/fd")
fi
screen=$(xdpyinfo | awk '/dimensions:/ {print $2}')
win_scr=$("$wine_run" winepath -w "$scr" 2>/dev/null | tr -d '\r')

key='HKCU\Software\Orvandel\Option'
reg_values() { "$wine_run" reg query "$key" 2>/dev/null | tr -d '\r' | grep REG_ | sed 's/^ *//; s/  */ /g' | sort || true; }
reg_clear() { "$wine_run" reg delete 'HKCU\Software\Orvandel' /f >/dev/null 2>&1 || true; }
reg_set() { "$wine_run" reg add "$key" /v "$1" /t "$2" /d "$3" /f >/dev/null; }

start() {
    "$wine_run" "$scr" "$@" &
    pids+=($!)
    LAST=$!
}
# wait_window TITLE SECONDS: the id of a window of that title, once mapped.
wait_window() {
    local deadline=$((SECONDS + $2)) id
    while [ $SECONDS -le "$deadline" ]; do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
# The ids of the mapped windows titled as the options dialog and its messages.
option_windows() { xdotool search --onlyvisible --name "^Orvandel Ver1.0 Option\$" 2>/dev/null || true; }
# wait_exit PID SECONDS: true when it ended in time, its status in STATUS.
wait_exit() {
    local deadline=$(($(date +%s%N) + $2 * 1000000000))
    while kill -0 "$1" 2>/dev/null; do
        [ "$(date +%s%N)" -gt "$deadline" ] && return 1
        sleep 0.05
    done
    STATUS=0
    wait "$1" || STATUS=$?
    return 0
}
# The share of the screen's pixels that are not black.
lit_share() {
    import -window root "$work/shot.png"
    convert "$work/shot.png" -colorspace Gray -threshold 4% -format "%[fx:mean]" info:
}
lit() { awk -v v="$1" -v min="$2" 'BEGIN { exit !(v > min) }'; }

reg_clear

echo "-- /s covers the screen with fireworks; a key does not end it, a click does"
start /s
show=$LAST
form1=$(wait_window Form1 20) || fail "no show window within 20 s"
geometry=$(xdotool getwindowgeometry "$form1" | awk '/Geometry:/ {print $2}')
[ "$geometry" = "$screen" ] || fail "the show window is $geometry, the screen $screen"
sleep 3
share=$(lit_share)
lit "$share" 0.002 || fail "the screen is black ($share lit)"
[ -n "${ORVANDEL_SCREENSHOTS:-}" ] && cp "$work/shot.png" "$ORVANDEL_SCREENSHOTS/windows-show.png"
xdotool key --window "$form1" a space Escape Return
xdotool mousemove 200 200 mousemove 400 300
sleep 1
kill -0 "$show" 2>/dev/null || fail "a key or the mouse's motion ended the show"

echo "-- a second /s ends at once"
t0=$(date +%s%N)
"$wine_run" "$scr" /S || fail "the second copy ended with status $?"
elapsed=$((($(date +%s%N) - t0) / 1000000))
[ "$elapsed" -lt 3000 ] || fail "the second copy took $elapsed ms"
kill -0 "$show" 2>/dev/null || fail "the second copy ended the first"

xdotool mousemove 300 300 click 1
wait_exit "$show" 10 || fail "a click did not end the show"
[ "$STATUS" -eq 0 ] || fail "the show ended with status $STATUS"
[ -z "$(reg_values)" ] || fail "the show wrote settings: $(reg_values)"

echo "-- /c: おすすめ then 決定 writes the six values"
start /c
dialog=$LAST
form2=$(wait_window "Orvandel Ver1.0 Option" 20) || fail "no options dialog"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$form2")"
if [ -n "${ORVANDEL_SCREENSHOTS:-}" ]; then
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$ORVANDEL_SCREENSHOTS/windows-options-dialog.png"
fi
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click 1; sleep 0.3; }
click $((80 + 32)) $((200 + 12))   # おすすめ
click $((192 + 32)) $((200 + 12))  # 決定
wait_exit "$dialog" 10 || fail "決定 did not end the dialog"
[ "$STATUS" -eq 0 ] || fail "the dialog ended with status $STATUS"
expected=$(printf '%s\n' "C1 REG_SZ 0" "C2 REG_SZ 1" "C3 REG_SZ 1" "O1 REG_SZ 20" "O2 REG_SZ 500" "O3 REG_SZ 1")
[ "$(reg_values)" = "$expected" ] || fail "the registry holds: $(reg_values)"

echo "-- /c:1234, 元に戻す then 取り消し writes nothing"
start /c:1234
dialog=$LAST
form2=$(wait_window "Orvandel Ver1.0 Option" 20) || fail "no options dialog"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$form2")"
click $((8 + 32)) $((200 + 12))    # 元に戻す
click $((272 + 32)) $((200 + 12))  # 取り消し
wait_exit "$dialog" 10 || fail "取り消し did not end the dialog"
[ "$(reg_values)" = "$expected" ] || fail "取り消し changed the registry: $(reg_values)"

echo "-- a stored \"abc\" and a REG_DWORD: the dialog names them, the show ignores them"
reg_set O1 REG_SZ abc
reg_set C1 REG_DWORD 1
before=$(reg_values)
start /c
dialog=$LAST
# Wine may take several seconds to map the first window on a loaded machine;
# wait for it, then give a dialog that came with it time to show too.
box=$(wait_window "Orvandel Ver1.0 Option" 20) || fail "no message about the stored values"
sleep 1
windows=$(option_windows | wc -l)
[ "$windows" -eq 1 ] || fail "expected the message alone before the dialog, found $windows windows"
box_size=$(xdotool getwindowgeometry "$box" | awk '/Geometry:/ {print $2}')
xdotool key --window "$box" Return
form2=
for _ in $(seq 100); do
    form2=$(option_windows | grep -vx "$box" | head -n 1 || true)
    [ -n "$form2" ] && break
    sleep 0.1
done
[ -n "$form2" ] || fail "no dialog after the message"
sleep 1
dialog_size=$(xdotool getwindowgeometry "$form2" | awk '/Geometry:/ {print $2}')
[ "$dialog_size" != "$box_size" ] || fail "the message did not give way to the dialog"
eval "$(xdotool getwindowgeometry --shell "$form2")"
click $((272 + 32)) $((200 + 12))  # 取り消し
wait_exit "$dialog" 10 || fail "the dialog did not end"
start /s
show=$LAST
wait_window Form1 20 >/dev/null || fail "no show with unusable values"
sleep 2
kill -0 "$show" 2>/dev/null || fail "the show ended on unusable values"
share=$(lit_share)
lit "$share" 0.002 || fail "the show with unusable values is black"
xdotool mousemove 300 300 click 1
wait_exit "$show" 10 || fail "a click did not end the show"
[ "$(reg_values)" = "$before" ] || fail "the registry changed: $(reg_values)"

echo "-- /p with no window, or none of a window, ends at once"
for args in "/p" "/p 12345" "/p:abc" "/P:0"; do
    t0=$(date +%s%N)
    # shellcheck disable=SC2086 # the switch and its handle are words
    "$wine_run" "$scr" $args || fail "$args ended with status $?"
    elapsed=$((($(date +%s%N) - t0) / 1000000))
    [ "$elapsed" -lt 3000 ] || fail "$args took $elapsed ms"
done

echo "-- /p HWND draws into the window, follows its size, ends with it"
"$wine_run" "$preview_parent" "$win_scr" || fail "the preview"

echo "PASS"
