#!/usr/bin/env bash
# "/S" under a compositor without layer-shell (Weston 10's headless backend,
# as under GNOME's Mutter): the show takes the toolkit's route, one
# fullscreen toplevel through Qt's Wayland platform, and keeps putting
# frames up. The protocol log tells what it asked the compositor for.
. "$(dirname "$0")/wayland_lib.sh"

as_user_exec weston --backend=headless-backend.so --use-pixman --socket=wayland-orv --width=800 --height=600 \
    --idle-time=0 >"$WORK/weston.log" 2>&1 &
WL_PIDS+=($!)
WAYLAND_NAME=wayland-orv
wait_until 10 test -S "$WL_HOME/runtime/wayland-orv" || fail "weston did not start: $(tail -n 5 "$WORK/weston.log")"

EXTRA_ENV=WAYLAND_DEBUG=1 as_user_exec "$ORVANDEL" /S >"$WORK/show.log" 2>&1 &
SHOW=$!
WL_PIDS+=($SHOW)
commits() { grep -c 'wl_surface@[0-9]*\.commit()' "$WORK/show.log" || true; }
wait_until 20 grep -q 'xdg_toplevel@[0-9]*\.set_fullscreen' "$WORK/show.log" ||
    fail "no fullscreen toplevel: $(grep -v '^\[' "$WORK/show.log" | head -n 5)"
! grep -q 'zwlr_layer' "$WORK/show.log" || fail "it asked for layer-shell, which weston does not offer"
before=$(commits)
sleep 2
kill -0 "$SHOW" 2>/dev/null || fail "the show ended: $(grep -v '^\[' "$WORK/show.log" | head -n 5)"
after=$(commits)
[ $((after - before)) -gt 20 ] || fail "only $((after - before)) commits in 2 s"
echo "   the show is a fullscreen toplevel through Qt and commits frames ($((after - before)) in 2 s)"
echo "PASS"
