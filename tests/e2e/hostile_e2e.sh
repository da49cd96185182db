#!/usr/bin/env bash
# The real program in a hostile environment: odd things at the settings path,
# damaged locks, no safe folder for the lock, no display, and test hooks
# naming what they cannot use. Each part is a
# table of rows that share one shape.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/dialog_lib.sh"

start_xvfb
settings=$XDG_CONFIG_HOME/Orvandel.ini
err=$WORK/stderr
# What stands at a path, not followed through a link.
kind_of() { stat -c '%F %i %s %a' "$1" 2>/dev/null || echo missing; }
no_owner() { xprop -id "$1" WM_TRANSIENT_FOR | grep -q 'not found' || fail "$2 has an owner: $(xprop -id "$1" WM_TRANSIENT_FOR)"; }
one_line_with() {
    [ "$(wc -l <"$err")" -eq 1 ] || fail "$2: stderr is not one line: $(cat "$err")"
    grep -qF -- "$1" "$err" || fail "$2: stderr does not say '$1': $(cat "$err")"
}

echo "-- something other than a settings file at its path: defaults, never a block or growth"
make_fifo() { mkfifo "$settings"; }
make_urandom_link() { ln -s /dev/urandom "$settings"; }
make_folder() { mkdir "$settings"; }
make_10mb_file() { head -c 10485760 /dev/zero | tr '\0' '7' >"$settings"; }
while IFS='|' read -r make why; do
    rm -rf "$settings"; $make
    before=$(kind_of "$settings")

    "$ORVANDEL" /S 2>"$err" & show=$!; PIDS+=("$show")
    wait_for_window Form1 >/dev/null || fail "$make: no show window"
    sleep 1
    kill -0 "$show" 2>/dev/null || fail "$make: the show ended by itself"
    rss=$(awk '/^VmRSS:/{print $2}' "/proc/$show/status")
    [ "$rss" -lt 300000 ] || fail "$make: the show holds $rss kB"
    xdotool mousemove 200 200 click 1
    wait_for_exit "$show" || fail "$make: the show did not end on a click"
    [ "$EXIT_STATUS" -eq 0 ] || fail "$make: show status $EXIT_STATUS"

    "$ORVANDEL" /c 2>"$err" & dialog=$!; PIDS+=("$dialog")
    box=$(wait_for_window "$caption") || fail "$make: no message before the dialog"
    [ "$(windows | wc -l)" -eq 1 ] || fail "$make: the dialog opened before the message was answered"
    no_owner "$box" "$make: the message"
    one_line_with "cannot read the settings file $settings: $why" "$make"
    answer "$box"
    win=$(wait_for_window "$caption") || fail "$make: no dialog after the message"
    [ "$win" != "$box" ] || fail "$make: the message did not close"
    click "$win" "$OK"
    wait_for_windows 2 || fail "$make: OK gave no message"
    kill -0 "$dialog" 2>/dev/null || fail "$make: a refused save ended the program"
    answer "$(windows | grep -vx "$win" | head -n 1)"
    click "$win" "$CANCEL"
    wait_for_exit "$dialog" || fail "$make: the dialog did not end on cancel"
    [ "$EXIT_STATUS" -eq 0 ] || fail "$make: dialog status $EXIT_STATUS"
    [ "$(kind_of "$settings")" = "$before" ] || fail "$make: now $(kind_of "$settings"), was $before"
done <<'ROWS'
make_fifo|it is a FIFO, not a regular file
make_urandom_link|it is a character device, not a regular file
make_folder|it is a folder, not a regular file
make_10mb_file|it is larger than 1 MiB
ROWS
rm -rf "$settings"

echo "-- a lock file that is empty, garbage or another host's never stops the next start"
lock=$XDG_RUNTIME_DIR/orvandel.lock
empty_lock() { : >"$lock"; }
garbage_lock() { head -c 300 /dev/urandom >"$lock"; }
other_hosts_lock() { printf '4194000\norvandel\nsome-other-host\n' >"$lock"; }
for make in empty_lock garbage_lock other_hosts_lock; do
    rm -f "$lock"; $make
    "$ORVANDEL" /S & show=$!; PIDS+=("$show")
    wait_for_window Form1 >/dev/null || fail "$make: the show did not start"
    xdotool mousemove 100 100 click 1
    wait_for_exit "$show" || fail "$make: the show did not end"
    [ "$EXIT_STATUS" -eq 0 ] || fail "$make: status $EXIT_STATUS"
done

echo "-- no safe folder for the lock: one line, a message in dialog mode, status 1, nothing changed"
elsewhere=$WORK/elsewhere
home=$WORK/home
mkdir -m 755 "$elsewhere" "$home"
: >"$home/.cache"
link_in_place_of_the_folder() { ln -sfn "$elsewhere" "$XDG_CACHE_HOME/orvandel"; }
cache_folder_is_a_file() { :; }
while IFS='|' read -r make vars why; do
    $make
    for sw in /S /c; do
        env -u XDG_RUNTIME_DIR $vars "$ORVANDEL" $sw 2>"$err" & copy=$!; PIDS+=("$copy")
        if [ "$sw" = /c ]; then
            box=$(wait_for_window "$caption") || fail "$make: no message in dialog mode"
            no_owner "$box" "$make: the message"
            answer "$box"
        fi
        wait_for_exit "$copy" || fail "$make $sw: the program did not end"
        [ "$EXIT_STATUS" -eq 1 ] || fail "$make $sw: status $EXIT_STATUS"
        one_line_with "no safe folder for the single-copy lock: XDG_RUNTIME_DIR is not set;" "$make $sw"
        grep -qF -- "$why" "$err" || fail "$make $sw: stderr does not say '$why': $(cat "$err")"
    done
    [ "$(stat -c %a "$elsewhere")" = 755 ] || fail "$make: the link's target is now $(stat -c %a "$elsewhere")"
    [ -z "$(ls -A "$elsewhere")" ] || fail "$make: something was made in the link's target"
done <<ROWS
link_in_place_of_the_folder||$XDG_CACHE_HOME/orvandel is a symbolic link, not a folder
cache_folder_is_a_file|-u XDG_CACHE_HOME HOME=$home|$home/.cache/orvandel: Not a directory
ROWS
rm -f "$XDG_CACHE_HOME/orvandel"

echo "-- no display: one line naming it, status 1, no core dump, and the lock let go"
free=
for n in $(seq $((5000 + $$ % 1000)) 6999); do [ -e "/tmp/.X11-unix/X$n" ] || { free=$n; break; }; done
while IFS='|' read -r vars says; do
    for sw in /S /s:1234 /c ""; do
        status=0
        env $vars timeout "$PATIENCE" "$ORVANDEL" $sw 2>"$err" || status=$?
        [ "$status" -eq 1 ] || fail "'$vars' $sw: status $status"
        one_line_with "$says" "'$vars' $sw"
    done
done <<ROWS
-u DISPLAY|orvandel: cannot open a display: DISPLAY is not set
DISPLAY=:$free|orvandel: cannot open the display ":$free"
ROWS
"$ORVANDEL" /S & show=$!; PIDS+=("$show")
wait_for_window Form1 >/dev/null || fail "a start after no display found the lock held"
xdotool mousemove 100 100 click 1
wait_for_exit "$show" || fail "the show did not end"

echo "-- a test hook naming what it cannot use: one line, and the show goes on without it"
mkfifo "$WORK/fifo"
: >"$WORK/empty"
printf 'abc' >"$WORK/short"
mkdir "$WORK/folder"
while IFS='|' read -r hook path sw; do
    env "$hook=$path" "$ORVANDEL" $sw 2>"$err" & copy=$!; PIDS+=("$copy")
    # The hook is looked at with the first frame; then the show must go on.
    wait_until "$PATIENCE" grep -q . "$err" || fail "$hook=$path $sw: nothing said about the hook"
    sleep 1
    kill -0 "$copy" 2>/dev/null || fail "$hook=$path $sw: it ended (status $(wait "$copy"; echo $?))"
    one_line_with "orvandel: $hook '$path' is not a" "$hook=$path $sw"
    if [ "$sw" = /S ]; then xdotool mousemove 100 100 click 1; else kill "$copy"; fi
    wait_for_exit "$copy" || fail "$hook=$path $sw: it did not end"
done <<ROWS
ORVANDEL_FRAME_COUNT_FILE|$WORK/empty|/S
ORVANDEL_FRAME_COUNT_FILE|$WORK/short|/S
ORVANDEL_FRAME_COUNT_FILE|$WORK/fifo|/S
ORVANDEL_FRAME_COUNT_FILE|$WORK/folder|/S
ORVANDEL_FRAME_LOG|$WORK/fifo|--root
ORVANDEL_FRAME_LOG|$WORK/folder|--root
ROWS

echo "PASS"
