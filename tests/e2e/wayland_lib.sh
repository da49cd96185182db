# Shared by the tests under a real Wayland compositor: headless sway 1.7 with
# outputs of its own, or Weston's headless backend. Sway will not run as root,
# so the compositor, the show and every client run as an unprivileged user of
# the test's own, with a home and runtime folder in the test's folder, without
# Xwayland and without DISPLAY. A headless seat has no pointer: wayvnc gives it
# a virtual pointer and keyboard, which rfb_pointer.py moves, clicks and types
# through; wtype types through a virtual keyboard of its own.
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
SKIP=77
[ "$(id -u)" -eq 0 ] || { echo "SKIP: needs root to make a user for the compositor"; exit $SKIP; }
for tool in sway swaymsg grim wayvnc wtype weston weston-terminal; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps installs it)"
done
unset DISPLAY
RFB=$(dirname "${BASH_SOURCE[0]}")/rfb_pointer.py
OUTPUT_W=800
OUTPUT_H=600
WL_USER=orv-wl-$$
WL_HOME=$WORK/home
mkdir -p "$WL_HOME/.config"
make_test_user "$WL_USER" "$WL_HOME"
WL_PIDS=()
WAYLAND_NAME=
SWAY_SOCK=

end_wayland() {
    # What the clients started (the terminal's shell) goes with the user.
    end_test_user "$WL_USER" "${WL_PIDS[@]}"
    cleanup
}
trap end_wayland EXIT

# as_user COMMAND...: runs it as the user, in a plain environment with the
# compositor's sockets once they exist, and EXTRA_ENV. In the background
# (as_user_exec COMMAND... &) it takes the place of the subshell, so that $!
# is the command itself.
user_env() {
    local e=(HOME="$WL_HOME" USER="$WL_USER" PATH=/usr/local/bin:/usr/bin:/bin XDG_RUNTIME_DIR="$WL_HOME/runtime"
        XDG_CONFIG_HOME="$WL_HOME/.config")
    [ -n "$WAYLAND_NAME" ] && e+=(WAYLAND_DISPLAY="$WAYLAND_NAME")
    [ -n "$SWAY_SOCK" ] && e+=(SWAYSOCK="$SWAY_SOCK")
    # shellcheck disable=SC2206
    e+=(${EXTRA_ENV:-})
    USER_ENV=("${e[@]}")
}
as_user() {
    user_env
    setpriv --reuid="$WL_USER" --regid="$WL_USER" --init-groups env -i "${USER_ENV[@]}" "$@"
}
as_user_exec() {
    user_env
    exec setpriv --reuid="$WL_USER" --regid="$WL_USER" --init-groups env -i "${USER_ENV[@]}" "$@"
}

# start_sway: headless sway with two outputs side by side, no Xwayland, no
# wallpaper client of its own (it would draw over a background show).
start_sway() {
    cat >"$WL_HOME/sway.conf" <<CONF
xwayland disable
focus_follows_mouse no
output HEADLESS-1 mode ${OUTPUT_W}x$OUTPUT_H position 0 0
output HEADLESS-2 mode ${OUTPUT_W}x$OUTPUT_H position $OUTPUT_W 0
CONF
    EXTRA_ENV="WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=2 WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1" \
        as_user_exec sway -c "$WL_HOME/sway.conf" >"$WORK/sway.log" 2>&1 &
    WL_PIDS+=($!)
    wait_until 10 sway_ready || fail "sway did not start: $(tail -n 5 "$WORK/sway.log")"
}
sway_ready() {
    WAYLAND_NAME=$(cd "$WL_HOME/runtime" && ls wayland-[0-9] 2>/dev/null | head -n 1)
    SWAY_SOCK=$(ls "$WL_HOME"/runtime/sway-ipc.*.sock 2>/dev/null | head -n 1)
    [ -n "$WAYLAND_NAME" ] && [ -n "$SWAY_SOCK" ] && as_user swaymsg -t get_outputs >/dev/null 2>&1
}

# start_pointer OUTPUT: wayvnc on that output, giving the seat its pointer and keyboard.
start_pointer() {
    VNC_PORT=$((5900 + $$ % 2000))
    as_user_exec wayvnc -o "$1" 127.0.0.1 "$VNC_PORT" >"$WORK/wayvnc.log" 2>&1 &
    WL_PIDS+=($!)
    wait_until 10 rfb move 1 1 || fail "wayvnc did not start: $(cat "$WORK/wayvnc.log")"
}
rfb() { python3 "$RFB" "127.0.0.1:$VNC_PORT" "$@" 2>/dev/null; }

# start_terminal: a terminal whose shell writes what is typed into it to
# $KEYS, on the focused output.
start_terminal() {
    KEYS=$WL_HOME/keys.txt
    printf '#!/bin/sh\nexec cat > %s\n' "$KEYS" >"$WL_HOME/keys.sh"
    chmod 755 "$WL_HOME/keys.sh"
    EXTRA_ENV="SHELL=$WL_HOME/keys.sh" as_user_exec weston-terminal >"$WORK/terminal.log" 2>&1 &
    WL_PIDS+=($!)
    TERMINAL_PID=$!
    wait_until 10 in_tree "\"pid\": $TERMINAL_PID" || fail "the terminal did not open"
    wait_until 5 test -e "$KEYS" || fail "the terminal's shell did not start"
}
# type_line WORD: types it and Return through a virtual keyboard of wtype's;
# a client may lose the first key while the new keyboard's keymap reaches
# it, so a blank goes first.
type_line() { as_user wtype " $1
"; }
in_tree() {
    local tree
    tree=$(as_user swaymsg -t get_tree) && grep -q "$1" <<<"$tree"
}
typed() { grep -q "$1" "$KEYS" 2>/dev/null; }

# shot OUTPUT FILE [grim options]: the output's picture.
shot() { as_user grim "${@:3}" -o "$1" - >"$2"; }
# lit FILE: its pixels that are not black.
lit() { convert -precision 16 "$1" -colorspace gray -threshold 0 -format '%[fx:round(mean*w*h)]' info:; }
# differ A B: pixels that differ, as a whole number (compare writes large
# counts as 2.07e+06); anything else it says (an error) is passed on as it is.
differ() {
    local d
    d=$(compare -metric AE "$1" "$2" null: 2>&1 || true)
    if [[ $d =~ ^[0-9.]+(e\+[0-9]+)?$ ]]; then awk -v d="$d" 'BEGIN { printf "%d\n", d }'; else echo "$d"; fi
}

# animates OUTPUT: two pictures a moment apart differ, and hold light.
animates() {
    local a=$WORK/a-$RANDOM.png b=$WORK/b-$RANDOM.png
    shot "$1" "$a" && sleep 0.3 && shot "$1" "$b" || return 1
    [ "$(lit "$b")" -gt 500 ] && [ "$(differ "$a" "$b")" -gt 100 ]
}
# black OUTPUT: every pixel black, the cursor's too.
black() {
    local a=$WORK/black-$RANDOM.png
    shot "$1" "$a" -c && [ "$(lit "$a")" -eq 0 ]
}

# A picture for docs/, when SCREENSHOT_DIR names a folder: the outputs side by side.
keep_outputs() {
    [ -n "${SCREENSHOT_DIR:-}" ] || return 0
    shot HEADLESS-1 "$WORK/keep-1.png" && shot HEADLESS-2 "$WORK/keep-2.png" &&
        convert "$WORK/keep-1.png" "$WORK/keep-2.png" +append "$SCREENSHOT_DIR/$1" && echo "   kept $SCREENSHOT_DIR/$1"
}

ms_since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
