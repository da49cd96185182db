#!/usr/bin/env bash
# "/S" on desktops of two monitors: the show on the primary one, a plain black
# window over every other monitor, no pointer on any of them, and a click on
# any of them ends the show, as does unplugging the show's own monitor.
# The layouts are those Qt's xcb platform reports as several screens: one X
# screen split into RandR monitors, and two X screens side by side.
. "$(dirname "$0")/lib.sh"
CURSOR_PROBE=${CURSOR_PROBE:?path to the cursor probe}

# geometry WINDOW: x,y,w,h as the X server has it.
geometry() {
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4}
        /Width:/{w=$2} /Height:/{h=$2} END{print x","y","w","h}'
}
# crop X_SCREEN x,y,w,h NAME: that part of an X screen's picture as $WORK/NAME.png.
crop() {
    local IFS=,; set -- "$1" $2 "$3"
    import -display "$DISPLAY.$1" -window root -crop "$4x$5+$2+$3" +repage "$WORK/$6.png" ||
        fail "no screenshot $6"
}
# pointer_at X_SCREEN X Y: moves the pointer there and prints whether it shows.
pointer_at() {
    xdotool mousemove --screen "$1" "$2" "$3" sleep 0.3
    "$CURSOR_PROBE" || fail "the cursor probe failed"
}
# brightest FILE: the largest channel value of any pixel, 0..1.
brightest() { convert "$1" -format '%[fx:maxima]' info:; }
# unlit_share FILE: the fraction of pixels that are pure black.
unlit_share() { convert "$1" -fx '(r + g + b == 0) ? 1 : 0' -format '%[fx:mean]' info:; }
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }

# start_layout "WxH [XVFB OPTION...]" "XRANDR MONITORS": a display whose first
# screen is W x H, whose uncovered parts show red. XRANDR MONITORS: --setmonitor
# arguments, ";" between monitors ("*" marks the primary).
start_layout() {
    local m spec n size=${1%% *} options=
    [[ $1 == *" "* ]] && options=${1#* }
    # No reset when the last client leaves: the monitors must outlive xrandr.
    # shellcheck disable=SC2086
    SCREEN_W=${size%x*} SCREEN_H=${size#*x} start_xvfb -noreset $options
    IFS=';' read -ra m <<<"$2"
    for spec in "${m[@]}"; do
        # shellcheck disable=SC2086
        xrandr --setmonitor $spec >/dev/null || fail "xrandr --setmonitor $spec"
    done
    for ((n = 0; n < $(xdpyinfo | awk '/number of screens/{print $4}'); n++)); do
        xsetroot -display "$DISPLAY.$n" -solid red
    done
}

# run_case NAME "WxH [XVFB OPTION...]" "XRANDR MONITORS" SHOW_AT COVERED CLICK_AT
#   SHOW_AT: s:x,y,w,h where the show must be (X screen s); COVERED: the covers, the same way,
#   blank-separated; CLICK_AT: s:x,y where the ending click goes.
run_case() {
    local name=$1 covers=$5 click=$6 show_screen=${4%%:*} show_at=${4#*:} spec win c v x y
    echo "-- $name"
    start_layout "$2" "$3"
    IFS=',' read -r x y <<<"${click#*:}"
    [ "$(pointer_at "${click%%:*}" "$x" "$y")" = shown ] || fail "$name: no pointer before the show"

    "$ORVANDEL" /S & show=$!; PIDS+=("$show")
    win=$(wait_for_window Form1) || fail "$name: no show window"
    [ "$(geometry "$win")" = "$show_at" ] || fail "$name: show window at $(geometry "$win"), not $show_at"
    sleep 2
    mapfile -t c < <(xdotool search --onlyvisible --name '^Orvandel screen cover$' 2>/dev/null || true)
    local want=() got=()
    for spec in $covers; do want+=("$spec"); done
    for win in "${c[@]}"; do got+=("$(geometry "$win")"); done
    [ "${#got[@]}" -eq "${#want[@]}" ] || fail "$name: ${#got[@]} covers (${got[*]}), not ${#want[@]}"

    crop "$show_screen" "$show_at" show
    v=$(unlit_share "$WORK/show.png")
    at_least 0.995 "$v" || fail "$name: the primary monitor is ${v} black, no show on it"
    crop "$show_screen" "$(awk -F, '{print $1 + $3 - 256 "," $2 ",256,128"}' <<<"$show_at")" title
    v=$(unlit_share "$WORK/title.png")
    at_least 0.1 "$v" || fail "$name: no title picture at the primary monitor's top right ($v black)"
    for spec in "${want[@]}"; do
        printf '%s\n' "${got[@]}" | grep -qx "${spec#*:}" || fail "$name: no cover at $spec (covers: ${got[*]})"
        crop "${spec%%:*}" "${spec#*:}" cover
        v=$(brightest "$WORK/cover.png")
        [ "$v" = 0 ] || fail "$name: the monitor at $spec is not black (brightest $v)"
    done
    kill -0 "$show" 2>/dev/null || fail "$name: the show ended by itself"

    [ "$(pointer_at "${click%%:*}" $((x + 1)) "$y")" = hidden ] || fail "$name: the pointer shows at $click"
    xdotool click 1
    wait_for_exit "$show" || fail "$name: the show did not end on a click at $click"
    [ "$EXIT_STATUS" -eq 0 ] || fail "$name: status $EXIT_STATUS after a click"
    stop_xvfb
}

# Two monitors side by side on one X screen, the primary on the right and larger.
SPLIT=1824x768
SPLIT_MONITORS='L 800/211x600/158+0+0 none;*R 1024/270x768/203+800+0 screen'
run_case "split screen, a click on the black monitor" "$SPLIT" "$SPLIT_MONITORS" \
    0:800,0,1024,768 "0:0,0,800,600" 0:400,300
run_case "split screen, a click on the show" "$SPLIT" "$SPLIT_MONITORS" \
    0:800,0,1024,768 "0:0,0,800,600" 0:1300,400
# A third monitor mirroring the primary's area gets no cover, which would hide the show.
run_case "split screen with a mirrored primary" "$SPLIT" "$SPLIT_MONITORS;M 1024/270x768/203+800+0 none" \
    0:800,0,1024,768 "0:0,0,800,600" 0:200,200
# Two X screens: the second one's coordinates start at 0, 0 again.
run_case "two X screens, a click on the second" "1024x768 -screen 1 800x600x24" "" \
    0:0,0,1024,768 "1:0,0,800,600" 1:300,300

echo "-- a monitor plugged in during the show is covered too, and its cover goes with it"
start_layout "$SPLIT" "$SPLIT_MONITORS"
"$ORVANDEL" /S & show=$!; PIDS+=("$show")
wait_for_window Form1 >/dev/null || fail "no show window"
# covers_now: the covers' geometries, sorted, blank-separated.
covers_now() {
    xdotool search --onlyvisible --name '^Orvandel screen cover$' 2>/dev/null |
        while read -r w; do geometry "$w"; done | sort | xargs
}
# covers_become WANT: waits until the covers are WANT.
covers_become() {
    local deadline=$((SECONDS + PATIENCE))
    while [ "$(covers_now)" != "$1" ]; do
        [ $SECONDS -le "$deadline" ] || fail "covers '$(covers_now)', not '$1'"
        sleep 0.1
    done
}
covers_become "0,0,800,600"
xrandr --setmonitor B 800/211x168/44+0+600 none
covers_become "0,0,800,600 0,600,800,168"
sleep 0.5
crop 0 0,600,800,168 plugged
[ "$(brightest "$WORK/plugged.png")" = 0 ] || fail "the monitor plugged in is not black"
[ "$(pointer_at 0 400 700)" = hidden ] || fail "the pointer shows on the monitor plugged in"
xrandr --delmonitor B
covers_become "0,0,800,600"
xrandr --delmonitor L
covers_become ""
kill -0 "$show" 2>/dev/null || fail "the show ended when monitors came and went"
xdotool mousemove 1300 400 click 1
wait_for_exit "$show" || fail "the show did not end on a click"
stop_xvfb

echo "-- the show's own monitor unplugged ends the show as a click does, also with another plugged in at once"
# Undocking and docking again: Qt deletes the primary's screen, and the next
# monitor to come must not find it. Each round starts the show anew.
start_layout "$SPLIT" "$SPLIT_MONITORS"
for ((round = 1; round <= 100; round++)); do
    "$ORVANDEL" /S & show=$!; PIDS+=("$show")
    wait_for_window Form1 >/dev/null || fail "round $round: no show window"
    xrandr --delmonitor R
    ((round % 2)) && xrandr --setmonitor B 800/211x168/44+0+600 none
    wait_for_exit "$show" || fail "round $round: the show did not end when its monitor went"
    [ "$EXIT_STATUS" -eq 0 ] || fail "round $round: status $EXIT_STATUS when the show's monitor went"
    ((round % 2)) && xrandr --delmonitor B
    xrandr --setmonitor '*R' 1024/270x768/203+800+0 screen >/dev/null
done
stop_xvfb

echo "-- 100 rounds of another monitor unplugged and plugged in again during one show"
start_layout "$SPLIT" "$SPLIT_MONITORS"
"$ORVANDEL" /S & show=$!; PIDS+=("$show")
wait_for_window Form1 >/dev/null || fail "no show window"
covers_become "0,0,800,600"
for ((round = 1; round <= 100; round++)); do
    xrandr --delmonitor L
    xrandr --setmonitor B 800/211x168/44+0+600 none
    xrandr --setmonitor L 800/211x600/158+0+0 none
    xrandr --delmonitor B
done
covers_become "0,0,800,600"
kill -0 "$show" 2>/dev/null || fail "the show ended when other monitors came and went"
xdotool mousemove 1300 400 click 1
wait_for_exit "$show" || fail "the show did not end on a click after the rounds"
[ "$EXIT_STATUS" -eq 0 ] || fail "status $EXIT_STATUS after a click"
stop_xvfb

echo "PASS"
