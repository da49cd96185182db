#!/usr/bin/env bash
# The show on a display without MIT-SHM, as on a remote display: the desktop
# show and the hosted saver (on the root window and in a host's window) put
# lit, moving pictures on the screen, say nothing of X errors, keep running
# and end as usual. Once more on a 3840 x 2160 screen, whose frames are larger
# than the largest request the server takes.
. "$(dirname "$0")/hosted_lib.sh"

# Bright pixels in the sky of a picture, and pixels changed between two
# pictures a second apart, that only the bursts give: the status display, the
# title picture and the load bar lie outside the sky.
MIN_BRIGHT=300
MIN_CHANGED=300

# A server of our own without the extension; the check makes sure the show
# really runs without it.
start_without_shm() {
    start_xvfb -extension MIT-SHM
    local ext
    ext=$(xdpyinfo -queryExtensions) || fail "xdpyinfo cannot read the display"
    grep -q BIG-REQUESTS <<<"$ext" || fail "xdpyinfo lists no extensions: $ext"
    ! grep -q MIT-SHM <<<"$ext" || fail "the display has MIT-SHM after all"
}

# shot TARGET NAME: a picture of the sky of a window (or of the root) as
# $WORK/NAME.png; SKY is the region, WxH+X+Y.
shot() {
    import -display "$DISPLAY" -window "$1" "$WORK/full.png" 2>/dev/null || return 1
    convert "$WORK/full.png" -crop "$SKY" +repage "$WORK/$2.png"
}
bright() { convert "$1" -colorspace gray -threshold 25% -format '%[fx:round(mean*w*h)]' info:; }
changed() { compare -metric AE -fuzz 10% "$1" "$2" null: 2>&1 | awk '{ print int($1) }'; }

# lit TARGET: true once the sky holds bursts; the count is in BRIGHT.
lit() {
    BRIGHT=0
    shot "$1" a || return 1
    BRIGHT=$(bright "$WORK/a.png")
    [ "$BRIGHT" -ge "$MIN_BRIGHT" ]
}
# moving TARGET: true when two pictures a second apart differ; the count is
# in CHANGED.
moving() {
    CHANGED=0
    shot "$1" a && sleep 1 && shot "$1" b || return 1
    CHANGED=$(changed "$WORK/a.png" "$WORK/b.png")
    [ "$CHANGED" -ge "$MIN_CHANGED" ]
}

# No X error of the server's nor of the toolkit's, and no failure of the show.
X_ERRORS='error|Bad(Access|Alloc|Atom|Color|Cursor|Drawable|Font|GC|IDChoice|Implementation|Length|Match|Name|Pixmap|Request|ShmSeg|Value|Window)|failed'
no_errors() {
    ! grep -Eiq "$X_ERRORS" "$1" || fail "$2: on stderr: $(cat "$1")"
}

# run_case WHAT TARGET W H END ARGUMENTS...: runs the program with the
# arguments, looks at TARGET (root or a window id) of W x H, then ends it by
# END (click or term).
run_case() {
    local what=$1 target=$2 w=$3 h=$4 end=$5 err=$WORK/stderr.txt show
    shift 5
    echo "-- $what"
    SKY=${w}x$((h - 200))+0+150
    "$ORVANDEL" "$@" 2>"$err" & show=$!; PIDS+=("$show")
    [ "$end" != click ] || wait_for_window Form1 >/dev/null || fail "$what: no show window"
    sleep 3
    wait_until "$PATIENCE" lit "$target" || fail "$what: only $BRIGHT bright pixels of bursts"
    echo "   $BRIGHT bright pixels of bursts"
    local tries=0
    until moving "$target"; do
        tries=$((tries + 1))
        [ "$tries" -lt 5 ] || fail "$what: the picture does not move ($CHANGED pixels changed in a second)"
    done
    echo "   $CHANGED pixels changed in a second"
    kill -0 "$show" 2>/dev/null || fail "$what: it ended on its own"
    no_errors "$err" "$what"
    case $end in
        click) xdotool mousemove 300 300 click 1 ;;
        term) kill -TERM "$show" ;;
    esac
    wait_for_exit "$show" || fail "$what: it did not end on the $end"
    local want=0
    [ "$end" = click ] || want=143  # ended by the SIGTERM itself
    [ "$EXIT_STATUS" -eq "$want" ] || fail "$what: status $EXIT_STATUS after the $end"
    no_errors "$err" "$what"
}

start_without_shm
start_host
run_case "the desktop show" root "$SCREEN_W" "$SCREEN_H" click /S
# The toolkit's route, the one taken where the window cannot be drawn on
# through our own connection.
ORVANDEL_PRESENT=toolkit run_case "the desktop show through the toolkit" root "$SCREEN_W" "$SCREEN_H" click /S
run_case "the hosted saver on the root window" root "$SCREEN_W" "$SCREEN_H" term --root
new_window 640 480
run_case "the hosted saver in a 640 x 480 window" "$WIN" 640 480 term --root --window-id "$WIN_HEX"
host destroy
stop_host
stop_xvfb

SCREEN_W=3840 SCREEN_H=2160 start_without_shm
run_case "the desktop show at 3840 x 2160" root 3840 2160 click /S
run_case "the hosted saver on a 3840 x 2160 root window" root 3840 2160 term --root
echo "PASS"
