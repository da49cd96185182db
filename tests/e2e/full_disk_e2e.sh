#!/usr/bin/env bash
# OK in the options dialog when the settings folder's file system is full: a
# small tmpfs that the test mounts itself (as root). Where mounting is not
# permitted the test says so and counts as skipped.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/dialog_lib.sh"

full=$WORK/full
mkdir "$full"
if ! mount -t tmpfs -o size=64k,mode=0700 tmpfs "$full" 2>"$WORK/mount-error"; then
    echo "SKIP: no tmpfs can be mounted here: $(cat "$WORK/mount-error")"
    exit 77
fi
trap 'umount "$full" 2>/dev/null || umount -l "$full"; cleanup' EXIT
export XDG_CONFIG_HOME=$full
settings=$full/Orvandel.ini

printf '; mine\n[Option]\nO1=9\nO2=300\n' >"$settings"
head -c 1048576 /dev/zero >"$full/filler" 2>/dev/null || true
[ "$(df --output=avail -B1 "$full" | tail -n 1)" -eq 0 ] || fail "the tmpfs is not full"

start_xvfb
echo "-- OK on a full disk says there is no space, keeps the old file whole and the dialog open"
expect_failed_save "No space left on device" "$ORVANDEL" /c
[ "$(ls -A "$full" | sort | tr '\n' ' ')" = "Orvandel.ini filler " ] || fail "left behind: $(ls -A "$full")"

echo "PASS"
