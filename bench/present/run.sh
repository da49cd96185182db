#!/usr/bin/env bash
# Side-by-side figures of the real show under Xvfb: starts the show on a
# screen of the given size with the given settings, waits, then for a window
# of seconds counts the frames presented and reads the processor time of the
# show's process and of the X server from /proc. Three runs (or --runs N);
# prints each run and the median and minimum of frames a second and of CPU ms
# per frame for both processes, and the show's peak resident size.
#
#   bench/present/run.sh [--bin PROGRAM] [--size WxH] [--setting KEY=VALUE]...
#                        [--runs N] [--wait S] [--window S] [--xvfb-arg ARG]...
#                        [--seed N] [--route desktop|root|window] [--cpus LIST]
#                        [--boxes FILE] [--at-frame F --frames N]
#
# --route: desktop is "orvandel /S"; root the hosted saver on the root window
# ("orvandel --root"); window the hosted saver in a host's window over the
# whole screen, named by XSCREENSAVER_WINDOW as XScreenSaver does.
# --cpus pins the show and the X server to those processors (taskset -c), so
# that figures taken on a shared machine move less. --boxes asks the show to
# write the boxes it sends during the window (ORVANDEL_BOX_LOG), for replay.sh.
# --at-frame F --frames N measure frames F to F + N instead of a window of
# seconds: a show does the same work in the same frames whatever its pace, so
# routes and builds of different speeds are compared on the same frames (with
# a window of seconds the slower one is measured at an earlier moment of the
# show). Past frame 3400 the overlays of the first 35 s are gone at any pace
# up to 97 frames a second.
#
# With --seed, run r watches the show of seed N + r - 1 (ORVANDEL_SEED), so
# that two builds measured one after the other see the same shows: shows
# of different seeds differ by a factor of two in what a frame costs.
#
# Frames are counted by the show itself when it has the counter
# (ORVANDEL_FRAME_COUNT_FILE), else by a preloaded library that counts the
# shared-memory images that ask for word back (one a frame), else all images
# the process puts to the server (one per frame for a backing store that
# flushes the whole window).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
bin=$here/../../build/release/bin/orvandel
size=1920x1080
runs=3
wait_s=40
window_s=20
settings=()
xvfb_args=()
seed=
route=desktop
cpus=
boxes=
at_frame=
frame_count=
while [ $# -gt 0 ]; do
    case $1 in
        --bin) bin=$2; shift 2 ;;
        --size) size=$2; shift 2 ;;
        --setting) settings+=("$2"); shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --wait) wait_s=$2; shift 2 ;;
        --window) window_s=$2; shift 2 ;;
        --xvfb-arg) xvfb_args+=("$2"); shift 2 ;;
        --seed) seed=$2; shift 2 ;;
        --route) route=$2; shift 2 ;;
        --cpus) cpus=$2; shift 2 ;;
        --boxes) boxes=$2; shift 2 ;;
        --at-frame) at_frame=$2; shift 2 ;;
        --frames) frame_count=$2; shift 2 ;;
        *) echo "run.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
[ -x "$bin" ] || { echo "run.sh: no program at $bin" >&2; exit 2; }
case $route in desktop | root | window) ;; *) echo "run.sh: --route is desktop, root or window" >&2; exit 2 ;; esac
pin=()
[ -n "$cpus" ] && pin=(taskset -c "$cpus")

work=$(mktemp -d)
xvfb_pid=
show_pid=
host_pid=
cleanup() {
    [ -n "$show_pid" ] && kill "$show_pid" 2>/dev/null || true
    [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

gcc -O2 -shared -fPIC -o "$work/count_puts.so" "$here/count_puts.c" -ldl
[ "$route" = window ] && gcc -O2 -o "$work/host_window" "$here/host_window.c" -lxcb

mkdir -p "$work/config"
# A lock directory of its own, so that no other copy of the show on this
# machine makes ours end at once.
mkdir -m 700 "$work/runtime"
write_settings "$work/config/Orvandel.ini" ${settings[@]+"${settings[@]}"}

ticks=$(getconf CLK_TCK)
# Frames presented so far: the show's own count, else the puts that ask for word.
frames_now() {
    local f
    f=$(counter "$work/frames")
    [ "$f" -gt 0 ] || f=$(counter "$work/puts" 8)
    echo "$f"
}
# Waits until the show has presented frame $1; false if it does not in time.
await_frame() {
    local until=$((SECONDS + 3 * wait_s + 60))
    while [ "$(frames_now)" -lt "$1" ]; do
        [ $SECONDS -lt $until ] && kill -0 "$show_pid" 2>/dev/null || return 1
        sleep 0.01
    done
}
peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status"; }

one_run() {
    local fifo=$work/displayfd
    rm -f "$fifo"; mkfifo "$fifo"
    "${pin[@]}" Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp ${xvfb_args[@]+"${xvfb_args[@]}"} 3>"$fifo" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local display
    read -r display <"$fifo"
    head -c 16 /dev/zero >"$work/puts"
    head -c 8 /dev/zero >"$work/frames"
    local args=(/S) host_env=()
    if [ "$route" = root ]; then args=(--root); fi
    if [ "$route" = window ]; then
        DISPLAY=:$display "$work/host_window" >"$work/host_window.id" &
        host_pid=$!
        while [ ! -s "$work/host_window.id" ]; do sleep 0.1; done
        args=()
        host_env=(XSCREENSAVER_WINDOW="$(cat "$work/host_window.id")")
    fi
    rm -f "$work/boxes"
    [ -n "$boxes" ] && host_env+=(ORVANDEL_BOX_LOG="$work/boxes")
    env DISPLAY=:$display XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb \
        ORV_PUT_COUNT_FILE=$work/puts ORVANDEL_FRAME_COUNT_FILE=$work/frames ORVANDEL_SEED=$run_seed \
        ${host_env[@]+"${host_env[@]}"} LD_PRELOAD=$work/count_puts.so "${pin[@]}" "$bin" ${args[@]+"${args[@]}"} >"$work/show.log" 2>&1 &
    show_pid=$!
    if [ -n "$at_frame" ]; then
        await_frame "$at_frame" || { echo "run.sh: the show did not reach frame $at_frame" >&2; cat "$work/show.log" >&2; exit 1; }
    else
        sleep "$wait_s"
    fi
    kill -0 "$show_pid" 2>/dev/null || { echo "run.sh: the show ended early" >&2; cat "$work/show.log" >&2; exit 1; }
    local f0 p0 s0 c0 x0 f1 p1 s1 c1 x1 t0 t1 peak
    # The box log holds the window's frames only.
    [ -n "$boxes" ] && : >"$work/boxes"
    t0=$(date +%s.%N); f0=$(counter "$work/frames"); p0=$(counter "$work/puts"); s0=$(counter "$work/puts" 8)
    c0=$(cpu_ticks "$show_pid"); x0=$(cpu_ticks "$xvfb_pid")
    if [ -n "$at_frame" ]; then
        await_frame "$((at_frame + frame_count))" || { echo "run.sh: the show did not reach frame $((at_frame + frame_count))" >&2; exit 1; }
    else
        sleep "$window_s"
    fi
    t1=$(date +%s.%N); f1=$(counter "$work/frames"); p1=$(counter "$work/puts"); s1=$(counter "$work/puts" 8)
    c1=$(cpu_ticks "$show_pid"); x1=$(cpu_ticks "$xvfb_pid")
    peak=$(peak_kb "$show_pid")
    [ -n "$boxes" ] && cp "$work/boxes" "$boxes.$r"
    kill "$show_pid" "$xvfb_pid" ${host_pid:+"$host_pid"} 2>/dev/null || true
    wait "$show_pid" "$xvfb_pid" ${host_pid:+"$host_pid"} 2>/dev/null || true
    show_pid= xvfb_pid= host_pid=
    local frames=$((f1 - f0)) source=show
    if [ "$frames" -le 0 ]; then frames=$((s1 - s0)); source=shm; fi
    if [ "$frames" -le 0 ]; then frames=$((p1 - p0)); source=puts; fi
    [ "$frames" -gt 0 ] || { echo "run.sh: no frames presented" >&2; exit 1; }
    awk -v n="$frames" -v t0="$t0" -v t1="$t1" -v c="$((c1 - c0))" -v x="$((x1 - x0))" -v hz="$ticks" \
        -v src="$source" -v puts="$((p1 - p0))" -v peak="$peak" 'BEGIN {
            printf "%.1f %.3f %.3f %.3f %.0f %s %.2f\n", n / (t1 - t0), c * 1000 / hz / n, x * 1000 / hz / n,
                   (c + x) * 1000 / hz / n, peak / 1024, src, puts / n }' >"$work/line"
}

if [ -n "$at_frame" ]; then
    [ -n "$frame_count" ] || { echo "run.sh: --at-frame wants --frames" >&2; exit 2; }
    span="frames $at_frame to $((at_frame + frame_count))"
else
    span="${wait_s} s wait, ${window_s} s window"
fi
echo "show $bin, route $route at $size, settings: ${settings[*]:-default}; $span${seed:+; seeds from $seed}${cpus:+; on processors $cpus}"
printf "%-6s %8s %12s %12s %12s %8s  %s\n" run fps "show ms/f" "X ms/f" "sum ms/f" "peak MB" "(frames counted by; puts per frame)"
results=()
for r in $(seq 1 "$runs"); do
    run_seed=${seed:+$((seed + r - 1))}
    # In this shell, not a subshell, so that a failed run's processes are ended by the trap.
    one_run
    line=$(cat "$work/line")
    results+=("$line")
    read -r fps c x s peak src ppf <<<"$line"
    printf "%-6s %8s %12s %12s %12s %8s  (%s; %s)\n" "$r" "$fps" "$c" "$x" "$s" "$peak" "$src" "$ppf"
done
printf '%s\n' "${results[@]}" | summarize '%-6s %8.1f %12.3f %12.3f %12.3f %8.0f\n'
