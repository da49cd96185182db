#!/usr/bin/env bash
# What the hosted saver puts on the host's window is, pixel for pixel, what
# the headless runner draws for the same seed, settings and frame times: the
# hosted saver on the runner's clock (orvandel-hosted-probe) draws a number
# of frames into a window and holds the last; the window's picture, read back
# from the X server, is compared with the runner's PNG of that frame, and
# again after the window was covered and uncovered.
. "$(dirname "$0")/hosted_lib.sh"
RUNNER=${RUNNER:?path to orvandel-render}
PROBE=${PROBE:?path to orvandel-hosted-probe}
log=$WORK/frames.log

# same_picture NAME W H SEED FRAMES FRAME_MS "RUNNER-OPTIONS" HOSTED-OPTION...
same_picture() {
    local name=$1 w=$2 h=$3 seed=$4 frames=$5 ms=$6 runner_options=$7; shift 7
    new_window "$w" "$h"
    rm -f "$log"
    ORVANDEL_FRAME_LOG=$log "$PROBE" "$seed" "$frames" "$ms" --root --window-id "$WIN" "$@" & probe=$!
    PIDS+=("$probe")
    # shellcheck disable=SC2086
    "$RUNNER" --seed "$seed" --frames "$frames" --frame-ms "$ms" --size "${w}x$h" --every "$frames" \
        --png-dir "$WORK/$name" $runner_options || fail "$name: the runner failed"
    wait_until "$PATIENCE" has_frames "$log" "$frames" || fail "$name: the probe drew $(frames "$log") frames"
    sleep 0.2  # the last image request reaches the server
    import -window "$WIN" "$WORK/$name-window.png"
    # Covered by another window and uncovered again: the server clears what
    # comes back into view to black, and the expose has it drawn again.
    local shown=$WIN
    new_window "$w" "$h"
    host destroy
    WIN=$shown
    sleep 0.3
    import -window "$WIN" "$WORK/$name-exposed.png"
    EXPOSED=$(compare -metric AE "$WORK/$name-window.png" "$WORK/$name-exposed.png" null: 2>&1 || true)
    kill -TERM "$probe"; wait "$probe" || true
    host destroy
    local expected=$WORK/$name/frame-$(printf %06d "$frames").png
    DIFFERENT=$(compare -metric AE "$WORK/$name-window.png" "$expected" "$WORK/$name-diff.png" 2>&1 || true)
    LIT=$(convert "$expected" -colorspace gray -threshold 0 -format '%[fx:round(mean*w*h)]' info:)
    [ "$LIT" -gt 1000 ] || fail "$name: the runner's picture is nearly black ($LIT lit pixels)"
}

run_cases() {
    same_picture full 640 480 5 90 16 ""
    [ "$DIFFERENT" = 0 ] || fail "640 x 480: $DIFFERENT pixels differ from the runner's"
    [ "$EXPOSED" = 0 ] || fail "640 x 480: after an expose $EXPOSED pixels differ"
    echo "   640 x 480, 90 frames: identical ($LIT lit pixels)"

    same_picture settings 700 500 9 120 10 "--setting O1=5 --setting O3=3 --setting C1=0 --setting C3=0" \
        --launch-interval 5 --afterimage 3 --no-tails --no-glow
    [ "$DIFFERENT" = 0 ] || fail "with setting options: $DIFFERENT pixels differ from the runner's"
    echo "   700 x 500 with setting options: identical"

    # A preview's size: the overlays are left out in both.
    same_picture preview 423 237 3 200 16 "--hosted"
    [ "$DIFFERENT" = 0 ] || fail "423 x 237: $DIFFERENT pixels differ from the runner's --hosted"
    [ "$EXPOSED" = 0 ] || fail "423 x 237: after an expose $EXPOSED pixels differ"
    echo "   423 x 237 (preview): identical"

    # Without setting options the stored settings hold; an option overrides
    # its own setting only.
    printf '[Option]\nO1=5\nO2=10\nO3=3\nC1=0\nC2=1\nC3=1\n' >"$XDG_CONFIG_HOME/Orvandel.ini"
    same_picture stored 640 480 4 100 16 "--setting O1=5 --setting O2=10 --setting O3=3 --setting C1=0"
    [ "$DIFFERENT" = 0 ] || fail "with stored settings: $DIFFERENT pixels differ from the runner's"
    same_picture overridden 640 480 4 100 16 "--setting O1=5 --setting O2=10 --setting O3=12 --setting C1=1" \
        --afterimage 12 --tails
    [ "$DIFFERENT" = 0 ] || fail "with stored settings and options: $DIFFERENT pixels differ from the runner's"
    rm "$XDG_CONFIG_HOME/Orvandel.ini"
    echo "   stored settings, and options over them: identical"

    # The frame-rate read-out changes its corner and nothing else.
    same_picture fps 640 480 5 90 16 "" --fps
    [ "$DIFFERENT" -gt 20 ] || fail "--fps: no read-out ($DIFFERENT pixels differ)"
    convert "$WORK/fps-window.png" -fill black -draw "rectangle 542,377 631,471" "$WORK/fps-masked.png"
    convert "$WORK/fps/frame-000090.png" -fill black -draw "rectangle 542,377 631,471" "$WORK/fps-expected.png"
    outside=$(compare -metric AE "$WORK/fps-masked.png" "$WORK/fps-expected.png" null: 2>&1 || true)
    [ "$outside" = 0 ] || fail "--fps: $outside pixels differ outside the read-out"
    echo "   --fps: only the read-out's corner differs ($DIFFERENT pixels)"
}

echo "-- with shared-memory images in memory files"
start_xvfb
start_host
run_cases
grep -q "shared-memory images (memory files)" "$log" || fail "log: $(head -n 1 "$log")"

echo "-- with shared-memory images in System V segments"
export ORVANDEL_PROBE_SEGMENTS=1
run_cases
grep -q "shared-memory images (System V segments)" "$log" || fail "log: $(head -n 1 "$log")"
unset ORVANDEL_PROBE_SEGMENTS
stop_xvfb

echo "-- with plain image requests"
start_xvfb -extension MIT-SHM
start_host
run_cases
grep -q "plain images" "$log" || fail "log: $(head -n 1 "$log")"
echo "PASS"
