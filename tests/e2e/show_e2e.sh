#!/usr/bin/env bash
# The real program on an Xvfb display: launch modes, the show window, what
# ends the show and what does not, and the single running copy.
. "$(dirname "$0")/lib.sh"
start_xvfb
settings=$XDG_CONFIG_HOME/Orvandel.ini

echo "-- /P ends at once without a window"
start=$(date +%s%N)
"$ORVANDEL" /P 1234 || fail "/P status $?"
[ $(( ($(date +%s%N) - start) / 1000000 )) -lt 2000 ] || fail "/P took too long"
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$ORVANDEL" /P 2>&1) || fail "/P without a display: status $?"
[ -z "$out" ] || fail "/P without a display printed: $out"

echo "-- --help and --version answer on stdout with status 0, also without a display"
for arg in --help -help --version -version; do
    out=$(env -u DISPLAY "$ORVANDEL" "$arg" 2>"$WORK/stderr.txt") || fail "$arg: status $?"
    [ ! -s "$WORK/stderr.txt" ] || fail "$arg on stderr: $(cat "$WORK/stderr.txt")"
    case $arg in
        *help) [[ $out == Usage:*--version* ]] || fail "$arg printed: $out" ;;
        *) [[ $out =~ ^orvandel\ [0-9]+\.[0-9]+$ ]] || fail "$arg printed: $out" ;;
    esac
done

echo "-- /S maps a window covering the screen"
"$ORVANDEL" /S & show=$!; PIDS+=("$show")
win=$(wait_for_window Form1) || fail "no show window"
geometry=$(xwininfo -id "$win" | awk '/Width:/{w=$2} /Height:/{h=$2} /Absolute upper-left X:/{x=$4} /Absolute upper-left Y:/{y=$4} END{print x","y","w","h}')
[ "$geometry" = "0,0,$SCREEN_W,$SCREEN_H" ] || fail "show window geometry $geometry"

echo "-- a second copy ends at once, in every mode, without a window"
for sw in /S /s /c:1234 ""; do
    timeout 5 "$ORVANDEL" $sw || fail "second copy '$sw' status $?"
done
[ "$(xdotool search --onlyvisible --name '^Orvandel Ver1.0 Option$' 2>/dev/null | wc -l)" -eq 0 ] ||
    fail "a second copy opened the dialog"

echo "-- key presses and mouse motion do not end the show"
xdotool mousemove 10 10 sleep 0.2 mousemove 500 400 sleep 0.2 key a key Escape key Return sleep 0.5
kill -0 "$show" 2>/dev/null || fail "the show ended on keys or motion"
sleep 1
kill -0 "$show" 2>/dev/null || fail "the show did not keep running"

echo "-- a click ends it with status 0"
xdotool mousemove 300 300 click 1
wait_for_exit "$show" || fail "the show did not end on a click"
[ "$EXIT_STATUS" -eq 0 ] || fail "show status $EXIT_STATUS after a click"

echo "-- the show never creates the settings file"
[ ! -e "$settings" ] || fail "the show created $settings"

echo "-- nor changes an existing one"
printf '[Option]\nO1=5\nO2=10\nO3=16\nC1=0\nC2=0\nC3=0\n' >"$settings"
before=$(sha256sum "$settings")
"$ORVANDEL" /s:99 & show=$!; PIDS+=("$show")
wait_for_window Form1 >/dev/null || fail "no show window with stored settings"
sleep 1
xdotool mousemove 200 200 click 1
wait_for_exit "$show" || fail "the show did not end on a click"
[ "$(sha256sum "$settings")" = "$before" ] || fail "the show changed the settings file"

echo "-- garbage, wrong types or an unreadable settings file never stop the show"
garbage() { head -c 4096 /dev/urandom >"$settings"; }
wrong_types() { printf '[Option]\nO1=1,2,3\nO2=@Variant(\\0\\0\\0\\x7f)\nO3=abc\nC1=99999\n[Option\n=\n' >"$settings"; }
unreadable() { rm -f "$settings"; mkdir "$settings"; }
for make_bad in garbage wrong_types unreadable; do
    rm -rf "$settings"; $make_bad
    "$ORVANDEL" /S & show=$!; PIDS+=("$show")
    wait_for_window Form1 >/dev/null || fail "no show window with a $make_bad settings file"
    sleep 0.5
    kill -0 "$show" 2>/dev/null || fail "the show ended with a $make_bad settings file"
    xdotool mousemove 100 100 click 1
    wait_for_exit "$show" || fail "the show did not end"
    [ "$EXIT_STATUS" -eq 0 ] || fail "status $EXIT_STATUS with a $make_bad settings file"
done
rm -rf "$settings"

echo "-- a lock left by a killed copy is taken over"
"$ORVANDEL" /S & show=$!; PIDS+=("$show")
wait_for_window Form1 >/dev/null || fail "no show window"
kill -9 "$show"; wait "$show" 2>/dev/null || true
"$ORVANDEL" /S & show=$!; PIDS+=("$show")
wait_for_window Form1 >/dev/null || fail "a stale lock kept the show from starting"
xdotool mousemove 100 100 click 1
wait_for_exit "$show" || fail "the show did not end"

echo "-- /c:1234 opens the options dialog"
"$ORVANDEL" /c:1234 & dialog=$!; PIDS+=("$dialog")
wait_for_window "Orvandel Ver1.0 Option" >/dev/null || fail "no options dialog"
kill "$dialog"; wait "$dialog" 2>/dev/null || true  # its lock must be gone before the next start

echo "-- another option opens the dialog, by the first two characters"
"$ORVANDEL" --verbose & dialog=$!; PIDS+=("$dialog")
wait_for_window "Orvandel Ver1.0 Option" >/dev/null || fail "no options dialog for --verbose"
kill "$dialog"; wait "$dialog" 2>/dev/null || true

echo "-- a blank before /S opens the dialog too"
"$ORVANDEL" " /S" & dialog=$!; PIDS+=("$dialog")
wait_for_window "Orvandel Ver1.0 Option" >/dev/null || fail "no options dialog for ' /S'"
kill "$dialog"; wait "$dialog" 2>/dev/null || true
stop_xvfb

echo "-- an 8-bit display (a colour map): one line, status 1; a 16-bit one: the show, silent"
SCREEN_DEPTH=8 start_xvfb
out=$(timeout 5 "$ORVANDEL" /S 2>&1) && status=0 || status=$?
[ "$status" -eq 1 ] || fail "status $status on an 8-bit display: $out"
[ "$out" = "orvandel: the display has a depth of 8 bits; the show needs 15 bits or more" ] ||
    fail "on an 8-bit display: $out"
stop_xvfb
SCREEN_DEPTH=16 start_xvfb
"$ORVANDEL" /S 2>"$WORK/stderr.txt" & show=$!; PIDS+=("$show")
wait_for_window Form1 >/dev/null || fail "no show window on a 16-bit display"
sleep 1
lit=$(import -window root png:- | convert - -colorspace gray -threshold 10% -format '%[fx:round(mean*w*h)]' info:)
[ "$lit" -gt 1000 ] || fail "only $lit lit pixels on a 16-bit display"
xdotool mousemove 100 100 click 1
wait_for_exit "$show" || fail "the show did not end on a 16-bit display"
[ "$EXIT_STATUS" -eq 0 ] && [ ! -s "$WORK/stderr.txt" ] ||
    fail "status $EXIT_STATUS on a 16-bit display, stderr: $(head -n 3 "$WORK/stderr.txt")"

echo "PASS"
