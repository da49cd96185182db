#!/usr/bin/env bash
# OK in the options dialog when the settings folder's file system is full: a
# small tmpfs that the test mounts itself (as root). Where mounting is not
# permitted the test says so and counts as skipped.
. "$(dirname "$0")/lib.sh"

full=$WORK/full
mkdir "$full"
if ! mount -t tmpfs -o size=64k,mode=0700 tmpfs "$full" 2>"$WORK/mount-error"; then
    echo "SKIP: no tmpfs can be mounted here: $(cat "$WORK/mount-error")"
    exit 77
fi
trap 'umount "$full" 2>/dev/null || umount -l "$full"; cleanup' EXIT
export XDG_CONFIG_HOME=$full
settings=$full/Orvandel.ini
caption="Orvandel Ver1.0 Option"
OK="224 212" CANCEL="304 212"
windows() { xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null || true; }

printf '; mine\n[Option]\nO1=9\nO2=300\n' >"$settings"
before=$(sha256sum "$settings")
head -c 1048576 /dev/zero >"$full/filler" 2>/dev/null || true
[ "$(df --output=avail -B1 "$full" | tail -n 1)" -eq 0 ] || fail "the tmpfs is not full"

start_xvfb
echo "-- OK on a full disk says there is no space, keeps the old file whole and the dialog open"
"$ORVANDEL" /c 2>"$WORK/stderr" & dialog=$!; PIDS+=("$dialog")
win=$(wait_for_window "$caption" 5) || fail "no dialog"
xdotool mousemove --window "$win" $OK click 1
deadline=$((SECONDS + 5))
while [ "$(windows | wc -l)" -lt 2 ] && [ $SECONDS -le $deadline ]; do sleep 0.1; done
box=$(windows | grep -vx "$win" | head -n 1)
[ -n "$box" ] || fail "no message about the failed save"
grep -qF "cannot write the settings file $settings: No space left on device" "$WORK/stderr" ||
    fail "the failure does not say there is no space: $(cat "$WORK/stderr")"
[ "$(sha256sum "$settings")" = "$before" ] || fail "the old file changed"
kill -0 "$dialog" 2>/dev/null || fail "a failed save ended the program"
xdotool windowfocus --sync "$box" key Return
sleep 0.3
xdotool mousemove --window "$win" $CANCEL click 1
wait_for_exit "$dialog" 3 || fail "the dialog did not end on cancel"
[ "$EXIT_STATUS" -eq 0 ] || fail "status $EXIT_STATUS"
[ "$(sha256sum "$settings")" = "$before" ] || fail "the old file changed"
[ "$(ls -A "$full" | sort | tr '\n' ' ')" = "Orvandel.ini filler " ] || fail "left behind: $(ls -A "$full")"

echo "PASS"
