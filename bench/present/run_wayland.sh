#!/usr/bin/env bash
# run.sh's figures under a real Wayland compositor: "orvandel /S" on one
# headless output of the given size under sway 1.7 (the layer-shell route,
# wl_shm buffers) or under Weston 10 (no layer-shell: the toolkit's route
# through Qt's Wayland platform). After a wait it counts, for a window of
# seconds, the frames the show presented (ORVANDEL_FRAME_COUNT_FILE) and the
# processor time of the show and of the compositor from /proc. Three runs
# (or --runs N); each run and the median and minimum of frames a second and
# CPU ms per frame.
#
#   bench/present/run_wayland.sh [--compositor sway|weston] [--bin PROGRAM] [--size WxH]
#                                [--setting KEY=VALUE]... [--runs N] [--wait S] [--window S] [--seed N]
#
# Sway will not run as root: as root the script makes a user of its own for
# the compositor and the show, and takes it away again.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
bin=$here/../../build/release/bin/orvandel
compositor=sway
size=1920x1080
runs=3
wait_s=40
window_s=20
settings=()
seed=
while [ $# -gt 0 ]; do
    case $1 in
        --compositor) compositor=$2; shift 2 ;;
        --bin) bin=$2; shift 2 ;;
        --size) size=$2; shift 2 ;;
        --setting) settings+=("$2"); shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --wait) wait_s=$2; shift 2 ;;
        --window) window_s=$2; shift 2 ;;
        --seed) seed=$2; shift 2 ;;
        *) echo "run_wayland.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
[ -x "$bin" ] || { echo "run_wayland.sh: no program at $bin" >&2; exit 2; }
case $compositor in sway | weston) ;; *) echo "run_wayland.sh: --compositor sway or weston" >&2; exit 2 ;; esac
w=${size%x*} h=${size#*x}

work=$(mktemp -d)
chmod 755 "$work"
user=
if [ "$(id -u)" -eq 0 ]; then
    user=orv-bench-$$
    useradd -M -d "$work" -s /bin/sh "$user"
fi
pids=()
cleanup() {
    for p in ${pids[@]+"${pids[@]}"}; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    [ -n "$user" ] && userdel "$user" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
write_settings "$work/config/Orvandel.ini" ${settings[@]+"${settings[@]}"}
cat >"$work/sway.conf" <<CONF
xwayland disable
output HEADLESS-1 mode ${w}x$h position 0 0
CONF
[ -n "$user" ] && chown -R "$user:" "$work"

# as_user COMMAND...: in place of the caller (run it in the background).
as_user() {
    local env=(HOME="$work" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
        ${EXTRA_ENV:-})
    if [ -n "$user" ]; then
        exec setpriv --reuid="$user" --regid="$user" --init-groups env -i "${env[@]}" "$@"
    else
        exec env -i "${env[@]}" "$@"
    fi
}

ticks=$(getconf CLK_TCK)

one_run() {
    rm -f "$work"/runtime/wayland-*
    if [ "$compositor" = sway ]; then
        EXTRA_ENV="WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS=1 WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1" \
            as_user sway -c "$work/sway.conf" >"$work/compositor.log" 2>&1 &
    else
        as_user weston --backend=headless-backend.so --use-pixman --socket=wayland-1 --width="$w" --height="$h" \
            --idle-time=0 >"$work/compositor.log" 2>&1 &
    fi
    local comp=$! socket
    pids+=($comp)
    for _ in $(seq 100); do
        socket=$(cd "$work/runtime" && ls wayland-[0-9] 2>/dev/null | head -n 1) && [ -n "$socket" ] && break
        sleep 0.1
    done
    [ -n "$socket" ] || { echo "run_wayland.sh: $compositor did not start" >&2; cat "$work/compositor.log" >&2; exit 1; }
    sleep 1
    head -c 8 /dev/zero >"$work/frames"
    [ -n "$user" ] && chown "$user:" "$work/frames"
    EXTRA_ENV="WAYLAND_DISPLAY=$socket ORVANDEL_FRAME_COUNT_FILE=$work/frames ${run_seed:+ORVANDEL_SEED=$run_seed}" \
        as_user "$bin" /S >"$work/show.log" 2>&1 &
    local show=$!
    pids+=($show)
    sleep "$wait_s"
    kill -0 "$show" 2>/dev/null || { echo "run_wayland.sh: the show ended early" >&2; cat "$work/show.log" >&2; exit 1; }
    local f0 c0 x0 f1 c1 x1 t0 t1
    t0=$(date +%s.%N); f0=$(counter "$work/frames"); c0=$(cpu_ticks "$show"); x0=$(cpu_ticks "$comp")
    sleep "$window_s"
    t1=$(date +%s.%N); f1=$(counter "$work/frames"); c1=$(cpu_ticks "$show"); x1=$(cpu_ticks "$comp")
    kill "$show" "$comp" 2>/dev/null || true
    wait "$show" "$comp" 2>/dev/null || true
    pids=()
    local frames=$((f1 - f0))
    [ "$frames" -gt 0 ] || { echo "run_wayland.sh: no frames presented" >&2; exit 1; }
    awk -v n="$frames" -v t0="$t0" -v t1="$t1" -v c="$((c1 - c0))" -v x="$((x1 - x0))" -v hz="$ticks" 'BEGIN {
            printf "%.1f %.3f %.3f %.3f\n", n / (t1 - t0), c * 1000 / hz / n, x * 1000 / hz / n,
                   (c + x) * 1000 / hz / n }' >"$work/line"
}

echo "show $bin at $size under $compositor, settings: ${settings[*]:-default}; ${wait_s} s wait, ${window_s} s window${seed:+; seeds from $seed}"
printf "%-6s %8s %12s %14s %12s\n" run fps "show ms/f" "$compositor ms/f" "sum ms/f"
results=()
for r in $(seq 1 "$runs"); do
    run_seed=${seed:+$((seed + r - 1))}
    one_run
    line=$(cat "$work/line")
    results+=("$line")
    read -r fps c x s <<<"$line"
    printf "%-6s %8s %12s %14s %12s\n" "$r" "$fps" "$c" "$x" "$s"
done
printf '%s\n' "${results[@]}" | summarize '%-6s %8.1f %12.3f %14.3f %12.3f\n'
