#!/usr/bin/env bash
# Side-by-side figures of the real show under Xvfb: starts "orvandel /S" on a
# screen of the given size with the given settings, waits, then for a window
# of seconds counts the frames presented and reads the processor time of the
# show's process and of the X server from /proc. Three runs (or --runs N);
# prints each run and the median and minimum of frames a second and of CPU ms
# per frame for both processes.
#
#   bench/present/run.sh [--bin PROGRAM] [--size WxH] [--setting KEY=VALUE]...
#                        [--runs N] [--wait S] [--window S] [--xvfb-arg ARG]...
#                        [--seed N]
#
# With --seed, run r watches the show of seed N + r - 1 (ORVANDEL_SEED), so
# that two builds measured one after the other see the same shows: shows
# of different seeds differ by a factor of two in what a frame costs.
#
# Frames are counted by the show itself when it has the counter
# (ORVANDEL_FRAME_COUNT_FILE), else by a preloaded library that counts the
# images the process puts to the server (one per frame for a backing store
# that flushes the whole window).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin=$here/../../build/release/bin/orvandel
size=1920x1080
runs=3
wait_s=40
window_s=20
settings=()
xvfb_args=()
seed=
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
        *) echo "run.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
[ -x "$bin" ] || { echo "run.sh: no program at $bin" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=
show_pid=
cleanup() {
    [ -n "$show_pid" ] && kill "$show_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

gcc -O2 -shared -fPIC -o "$work/count_puts.so" "$here/count_puts.c" -ldl

mkdir -p "$work/config"
# A lock directory of its own, so that no other copy of the show on this
# machine makes ours end at once.
mkdir -m 700 "$work/runtime"
{
    echo "[Option]"
    for s in ${settings[@]+"${settings[@]}"}; do echo "$s"; done
} > "$work/config/Orvandel.ini"

ticks=$(getconf CLK_TCK)
# Processor time of a process, user and system, in clock ticks.
cpu_ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
counter() { od -An -t u8 -N 8 "$1" | tr -d ' '; }

one_run() {
    local fifo=$work/displayfd
    rm -f "$fifo"; mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp ${xvfb_args[@]+"${xvfb_args[@]}"} 3>"$fifo" \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local display
    read -r display <"$fifo"
    head -c 8 /dev/zero >"$work/puts"
    head -c 8 /dev/zero >"$work/frames"
    DISPLAY=:$display XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb \
        ORV_PUT_COUNT_FILE=$work/puts ORVANDEL_FRAME_COUNT_FILE=$work/frames ORVANDEL_SEED=$run_seed \
        LD_PRELOAD=$work/count_puts.so "$bin" /S >"$work/show.log" 2>&1 &
    show_pid=$!
    sleep "$wait_s"
    kill -0 "$show_pid" 2>/dev/null || { echo "run.sh: the show ended early" >&2; cat "$work/show.log" >&2; exit 1; }
    local f0 p0 c0 x0 f1 p1 c1 x1 t0 t1
    t0=$(date +%s.%N); f0=$(counter "$work/frames"); p0=$(counter "$work/puts")
    c0=$(cpu_ticks "$show_pid"); x0=$(cpu_ticks "$xvfb_pid")
    sleep "$window_s"
    t1=$(date +%s.%N); f1=$(counter "$work/frames"); p1=$(counter "$work/puts")
    c1=$(cpu_ticks "$show_pid"); x1=$(cpu_ticks "$xvfb_pid")
    kill "$show_pid" "$xvfb_pid" 2>/dev/null || true
    wait "$show_pid" "$xvfb_pid" 2>/dev/null || true
    show_pid= xvfb_pid=
    local frames=$((f1 - f0)) source=show
    if [ "$frames" -le 0 ]; then frames=$((p1 - p0)); source=puts; fi
    [ "$frames" -gt 0 ] || { echo "run.sh: no frames presented" >&2; exit 1; }
    awk -v n="$frames" -v t0="$t0" -v t1="$t1" -v c="$((c1 - c0))" -v x="$((x1 - x0))" -v hz="$ticks" \
        -v src="$source" -v puts="$((p1 - p0))" 'BEGIN {
            printf "%.1f %.3f %.3f %.3f %s %.2f\n", n / (t1 - t0), c * 1000 / hz / n, x * 1000 / hz / n,
                   (c + x) * 1000 / hz / n, src, puts / n }' >"$work/line"
}

echo "show $bin at $size, settings: ${settings[*]:-default}; ${wait_s} s wait, ${window_s} s window${seed:+; seeds from $seed}"
printf "%-6s %8s %12s %12s %12s  %s\n" run fps "show ms/f" "X ms/f" "sum ms/f" "(frames counted by; puts per frame)"
results=()
for r in $(seq 1 "$runs"); do
    run_seed=${seed:+$((seed + r - 1))}
    # In this shell, not a subshell, so that a failed run's processes are ended by the trap.
    one_run
    line=$(cat "$work/line")
    results+=("$line")
    read -r fps c x s src ppf <<<"$line"
    printf "%-6s %8s %12s %12s %12s  (%s; %s)\n" "$r" "$fps" "$c" "$x" "$s" "$src" "$ppf"
done
printf '%s\n' "${results[@]}" | awk '
    { for (i = 1; i <= 4; i++) v[i, NR] = $i }
    END {
        n = NR
        for (i = 1; i <= 4; i++) {
            for (a = 1; a <= n; a++) s[a] = v[i, a]
            for (a = 1; a <= n; a++) for (b = a + 1; b <= n; b++) if (s[b] < s[a]) { t = s[a]; s[a] = s[b]; s[b] = t }
            med[i] = n % 2 ? s[(n + 1) / 2] : (s[n / 2] + s[n / 2 + 1]) / 2
            lo[i] = s[1]
        }
        printf "%-6s %8.1f %12.3f %12.3f %12.3f\n", "median", med[1], med[2], med[3], med[4]
        printf "%-6s %8.1f %12.3f %12.3f %12.3f\n", "min", lo[1], lo[2], lo[3], lo[4]
    }'
