# Shared by the options dialog's end-to-end tests, after lib.sh: its caption,
# which its message boxes share, its buttons, and a save that must fail.
caption="Orvandel Ver1.0 Option"
# Button centres in the dialog's client area.
DEFAULTS="40 212" RECOMMENDED="112 212" OK="224 212" CANCEL="304 212"

click() { xdotool mousemove --window "$1" $2 click 1; sleep 0.2; }
windows() { xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null || true; }
window_count_is() { [ "$(windows | wc -l)" -eq "$1" ]; }
window_gone() { ! windows | grep -qx "$1"; }
# wait_for_windows N: true once exactly N windows of the caption are mapped.
wait_for_windows() { wait_until "$PATIENCE" window_count_is "$1"; }
# answer BOX: Return to a message box, and the box gone, so that the next
# click reaches the window under it rather than the box's modality.
answer() {
    xdotool windowfocus --sync "$1" key Return
    wait_until "$PATIENCE" window_gone "$1" || fail "the message $1 did not close"
}

said_or_ended() { grep -qF "$1" "$WORK/stderr" || ! kill -0 "$2" 2>/dev/null; }
# expect_failed_save WHY COMMAND...: the dialog that COMMAND starts, with the
# settings file at $settings, says on OK that the file cannot be written for
# WHY, keeps the old file whole and stays open; cancel then ends it with 0.
expect_failed_save() {
    local why=$1 before dialog win
    shift
    before=$(sha256sum "$settings")
    # Through a pipe: stderr must not be a file that a file-size limit holds.
    "$@" 2> >(exec cat >"$WORK/stderr") & dialog=$!; PIDS+=("$dialog")
    win=$(wait_for_window "$caption") || fail "no dialog"
    xdotool mousemove --window "$win" $OK click 1
    wait_until "$PATIENCE" said_or_ended "cannot write the settings file $settings: $why" "$dialog"
    kill -0 "$dialog" 2>/dev/null || { wait "$dialog" || fail "the save ended the program: status $?"; }
    grep -qF "cannot write the settings file $settings: $why" "$WORK/stderr" ||
        fail "the failure does not say '$why': $(cat "$WORK/stderr")"
    wait_for_windows 2 || fail "no message about the failed save"
    [ "$(sha256sum "$settings")" = "$before" ] || fail "the old file changed"
    kill -0 "$dialog" 2>/dev/null || fail "a failed save ended the program"
    answer "$(windows | grep -vx "$win" | head -n 1)"
    click "$win" "$CANCEL"
    wait_for_exit "$dialog" || fail "the dialog did not end on cancel"
    [ "$EXIT_STATUS" -eq 0 ] || fail "status $EXIT_STATUS"
    [ "$(sha256sum "$settings")" = "$before" ] || fail "the old file changed"
}
