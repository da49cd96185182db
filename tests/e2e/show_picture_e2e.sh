#!/usr/bin/env bash
# The real show on an Xvfb display, looked at from outside: three seconds in,
# the title picture in the top right 256 x 128, the status display at the top
# left, the load bar at the bottom and lit bursts; 37 seconds in, the status
# display, load bar and title picture are gone and the bursts go on.
. "$(dirname "$0")/lib.sh"
TITLE_PICTURE=${TITLE_PICTURE:?path to the title picture}
start_xvfb

# shot NAME: the whole screen as $WORK/NAME.png.
shot() { import -display "$DISPLAY" -window root "$WORK/$1.png" || fail "no screenshot $1"; }
# channel FILE X Y C: one channel (r, g or b) of one pixel, 0..255.
channel() { convert "$1" -format "%[fx:round(255*p{$2,$3}.$4)]" info:; }
# mean FILE WxH+X+Y: mean brightness of a region, 0..1.
mean() { convert "$1" -crop "$2" +repage -colorspace gray -format '%[fx:mean]' info:; }
# lit FILE WxH+X+Y: pixels of a region brighter than a quarter.
lit() { convert "$1" -crop "$2" +repage -colorspace gray -threshold 25% -format '%[fx:round(mean*w*h)]' info:; }
# likeness FILE: normalised cross-correlation of the top right 256 x 128 with
# the title picture as the show squeezes it (every second row).
likeness() {
    convert "$1" -crop 256x128+$((SCREEN_W - 256))+0 +repage -colorspace gray "$WORK/corner.png"
    compare -metric NCC "$WORK/corner.png" "$WORK/title.png" null: 2>&1 || true
}
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }

# The picture as drawn: rows 0, 2, 4, ... of the 256 x 256 title picture.
convert "$TITLE_PICTURE[0]" -background black -flatten -crop 256x256+0+0 +repage \
    -sample '256x128!' -colorspace gray "$WORK/title.png" ||
    fail "cannot read the title picture $TITLE_PICTURE"

"$ORVANDEL" /S & show=$!; PIDS+=("$show")
wait_for_window Form1 3 >/dev/null || fail "no show window"
start=$(date +%s%N)
sleep_until() { sleep "$(awk -v s="$start" -v now="$(date +%s%N)" -v t="$1" 'BEGIN { d = t - (now - s) / 1e9; print (d > 0 ? d : 0) }')"; }

sleep_until 3
shot early
sleep_until 37
shot late
kill -0 "$show" 2>/dev/null || fail "the show ended on its own"

echo "-- three seconds in: title picture, status display, load bar, bursts"
ncc=$(likeness "$WORK/early.png")
at_least "$ncc" 0.8 || fail "the top right corner is not the title picture (likeness $ncc)"
# Box 1, the angle gauge's frame 0xF08080 at alpha 0xC0, alone at (50, 20).
r=$(channel "$WORK/early.png" 50 20 r) g=$(channel "$WORK/early.png" 50 20 g) b=$(channel "$WORK/early.png" 50 20 b)
[ "$r" -ge 170 ] && [ "$g" -ge 80 ] && [ "$g" -le 170 ] && [ $((g - b)) -le 20 ] && [ $((b - g)) -le 20 ] ||
    fail "no status display at the top left: ($r, $g, $b) at (50, 20)"
# The particle count bar's background (0x606060 at alpha 0x80) right of the bar.
at_least "$(mean "$WORK/early.png" 100x6+400+1)" 0.15 || fail "no particle count bar"
r=$(channel "$WORK/early.png" 1 $((SCREEN_H - 3)) r)
[ "$r" -ge 100 ] || fail "no load bar at the bottom left (red $r)"
n=$(lit "$WORK/early.png" "${SCREEN_W}x$((SCREEN_H - 200))+0+150")
[ "$n" -ge 200 ] || fail "only $n lit pixels of bursts"

echo "-- 37 seconds in: status display, load bar and title picture gone"
at_least 0.02 "$(mean "$WORK/late.png" 104x25+0+20)" || fail "the status display is still there"
at_least 0.02 "$(mean "$WORK/late.png" 514x8+0+0)" || fail "the particle count bar is still there"
at_least 0.02 "$(mean "$WORK/late.png" 400x5+0+$((SCREEN_H - 5)))" || fail "the load bar is still there"
ncc=$(likeness "$WORK/late.png")
at_least 0.5 "$ncc" || fail "the title picture is still there (likeness $ncc)"
n=$(lit "$WORK/late.png" "${SCREEN_W}x$((SCREEN_H - 200))+0+150")
[ "$n" -ge 200 ] || fail "only $n lit pixels of bursts at 37 s"

xdotool mousemove 300 300 click 1
wait_for_exit "$show" 2 || fail "the show did not end on a click"
echo "PASS"
