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
# share FILE WxH+X+Y PREDICATE: the fraction of a region's pixels for which an
# ImageMagick fx predicate of r, g, b (0..1) holds.
share() { convert "$1" -crop "$2" +repage -fx "($3) ? 1 : 0" -format '%[fx:mean]' info:; }
# boxed RRGGBB ALPHA: the predicate of a pixel under a box of that colour laid
# at that alpha (0..255) over anything: each channel at least the colour's
# share and at most that plus what the alpha lets through. The bursts beneath
# only add light, so every pixel of a box holds it, whatever the sky (the
# show's seed comes from the clock): a colour test of the box's pixels would
# fail wherever a burst lights them.
boxed() {
    local i name=(r g b) out=
    for i in 0 1 2; do
        out+=$(awk -v v=$((16#${1:$((2 * i)):2})) -v a="$2" -v c="${name[i]}" -v and="${out:+ && }" 'BEGIN {
            lo = int(v * a / 255) / 255
            printf "%s%s >= %.4f && %s <= %.4f", and, c, lo - 0.01, c, lo + (255 - a) / 255 + 0.01 }')
    done
    echo "$out"
}
# The overlays' boxes: the angle gauges' frames (0xF08080 at alpha 0xC0), the
# count bar's background (0x606060 at alpha 0x80) and the load bar (0xF0C0C0
# at alpha 0x80).
GAUGE=$(boxed F08080 192)
COUNT_BACKGROUND=$(boxed 606060 128)
LOAD_BAR=$(boxed F0C0C0 128)
# The lines of the overlays that no other box covers: the gauges' frame rows
# (20 and 29, 35 and 44) and the count bar background's first and last rows
# (0 and 7: the count itself fills rows 1 to 6 from the left).
GAUGE_LINES="104x1+0+20 104x1+0+29 104x1+0+35 104x1+0+44"
COUNT_LINES="514x1+0+0 514x1+0+7"
# least FILE PREDICATE REGION...: the smallest share of the regions;
# mean FILE PREDICATE REGION...: their mean share.
least() {
    local f=$1 p=$2 r; shift 2
    for r in "$@"; do share "$f" "$r" "$p"; echo; done | sort -g | head -n 1
}
mean() {
    local f=$1 p=$2 r; shift 2
    for r in "$@"; do share "$f" "$r" "$p"; echo; done | awk '{ s += $1 } END { print s / NR }'
}
# lit FILE WxH+X+Y: pixels of a region brighter than a quarter.
lit() { convert "$1" -crop "$2" +repage -colorspace gray -threshold 25% -format '%[fx:round(mean*w*h)]' info:; }
# likeness FILE: normalised cross-correlation of the top right 256 x 128 with
# the title picture as the show squeezes it (every second row).
likeness() {
    convert "$1" -crop 256x128+$((SCREEN_W - 256))+0 +repage -colorspace gray "$WORK/corner.png"
    compare -metric NCC "$WORK/corner.png" "$WORK/title.png" null: 2>&1 || true
}
at_least() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a >= b) }'; }

# The picture as drawn: rows 0, 2, 4, ... of the 256 x 256 title picture, its
# transparent colour in the picture box's grey.
convert "$TITLE_PICTURE[0]" -background '#F0F0F0' -flatten -crop 256x256+0+0 +repage \
    -sample '256x128!' -colorspace gray "$WORK/title.png" ||
    fail "cannot read the title picture $TITLE_PICTURE"

"$ORVANDEL" /S & show=$!; PIDS+=("$show")
wait_for_window Form1 >/dev/null || fail "no show window"
start=$(date +%s%N)
seconds_in() { echo $((($(date +%s%N) - start) / 1000000000)); }
sleep_until() { sleep "$(awk -v s="$start" -v now="$(date +%s%N)" -v t="$1" 'BEGIN { d = t - (now - s) / 1e9; print (d > 0 ? d : 0) }')"; }

sleep_until 3
shot early
# The load bar is as long as the last frame's busy milliseconds make it, and
# a frame done within one tick of the clock draws none: on a fast machine most
# frames early in the show do. So the bar is looked for until one look finds
# it, for as long as the show keeps it (35 s of show clock, less the start).
bar_seen=0 looks=0 best=0
while [ "$bar_seen" = 0 ] && [ "$(seconds_in)" -lt 30 ]; do
    import -display "$DISPLAY" -window root -crop 20x1+0+$((SCREEN_H - 3)) +repage "$WORK/bar.png" ||
        fail "no screenshot of the load bar"
    looks=$((looks + 1))
    v=$(share "$WORK/bar.png" 20x1+0+0 "$LOAD_BAR")
    at_least "$v" "$best" && best=$v
    at_least "$v" 0.99 && bar_seen=1
done
sleep_until 37
shot late
kill -0 "$show" 2>/dev/null || fail "the show ended on its own"

echo "-- three seconds in: title picture, status display, load bar, bursts"
ncc=$(likeness "$WORK/early.png")
at_least "$ncc" 0.8 || fail "the top right corner is not the title picture (likeness $ncc)"
# shellcheck disable=SC2086 # the regions are words
v=$(least "$WORK/early.png" "$GAUGE" $GAUGE_LINES)
at_least "$v" 0.99 || fail "no angle gauges at the top left ($v of a frame line)"
# shellcheck disable=SC2086
v=$(least "$WORK/early.png" "$COUNT_BACKGROUND" $COUNT_LINES)
at_least "$v" 0.99 || fail "no particle count bar at the top ($v of a row of its background)"
[ "$bar_seen" = 1 ] || fail "no load bar at the bottom left in $looks looks over 27 s (at best $best)"
echo "the load bar seen at look $looks"
n=$(lit "$WORK/early.png" "${SCREEN_W}x$((SCREEN_H - 200))+0+150")
[ "$n" -ge 200 ] || fail "only $n lit pixels of bursts"

echo "-- 37 seconds in: status display, load bar and title picture gone"
# Light alone may pass for a box here and there: gone means that most of the
# boxes' lines do not hold it.
# shellcheck disable=SC2086
v=$(mean "$WORK/late.png" "$GAUGE" $GAUGE_LINES)
at_least 0.3 "$v" || fail "the angle gauges are still there ($v of their frame lines)"
# shellcheck disable=SC2086
v=$(mean "$WORK/late.png" "$COUNT_BACKGROUND" $COUNT_LINES)
at_least 0.3 "$v" || fail "the particle count bar is still there ($v of its background's rows)"
v=$(share "$WORK/late.png" "${SCREEN_W}x5+0+$((SCREEN_H - 5))" "$LOAD_BAR")
at_least 0.3 "$v" || fail "the load bar is still there ($v of the bottom rows)"
ncc=$(likeness "$WORK/late.png")
at_least 0.5 "$ncc" || fail "the title picture is still there (likeness $ncc)"
n=$(lit "$WORK/late.png" "${SCREEN_W}x$((SCREEN_H - 200))+0+150")
[ "$n" -ge 100 ] || fail "only $n lit pixels of bursts at 37 s"

xdotool mousemove 300 300 click 1
wait_for_exit "$show" || fail "the show did not end on a click"
echo "PASS"
