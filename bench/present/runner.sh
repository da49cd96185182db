#!/usr/bin/env bash
# The headless runner's processor time per frame (the whole process, every
# drawing thread) at 720p, 1080p, 4K and 8K, on one drawing thread and on the
# number the show chooses, with the runner's own frame parts when it has them.
#
#   bench/present/runner.sh [--runner PATH] [--frames N] [--frame-ms MS] [--sizes "WxH ..."]
#                           [-- RUNNER-ARGS...]
# Prints per size and thread count the median and mean CPU ms per frame, the
# mean wall-clock ms per frame and,
# where the runner reports them, the mean wall ms of each part and the share
# of tiles the fade and the copy touched.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runner=$here/../../build/release/tools/orvandel-render
frames=3000
frame_ms=20
sizes="1280x720 1920x1080 3840x2160 7680x4320"
extra=()
while [ $# -gt 0 ]; do
    case $1 in
        --runner) runner=$2; shift 2 ;;
        --frames) frames=$2; shift 2 ;;
        --frame-ms) frame_ms=$2; shift 2 ;;
        --sizes) sizes=$2; shift 2 ;;
        --) shift; extra=("$@"); break ;;
        *) echo "runner.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf "%-10s %-8s %9s %9s %9s  %s\n" size threads "cpu med" "cpu mean" "wall mean" "parts (mean wall ms) and tiles"
for size in $sizes; do
    for threads in 1 chosen; do
        args=(--size "$size" --frames "$frames" --frame-ms "$frame_ms" --timing "$work/t.csv")
        [ "$threads" = 1 ] && args+=(--threads 1)
        "$runner" "${args[@]}" ${extra[@]+"${extra[@]}"} >/dev/null
        tail -n +2 "$work/t.csv" | cut -d, -f3 | sort -n > "$work/cpu"
        awk -F, -v size="$size" -v threads="$threads" -v cpufile="$work/cpu" '
            NR == 1 { cols = NF; next }
            { n++; for (i = 2; i <= NF; i++) s[i] += $i }
            END {
                while ((getline v < cpufile) > 0) c[++m] = v
                med = m % 2 ? c[(m + 1) / 2] : (c[m / 2] + c[m / 2 + 1]) / 2
                printf "%-10s %-8s %9.3f %9.3f %9.3f", size, threads, med / 1000, s[3] / n / 1000, s[2] / n / 1000
                if (cols >= 11)
                    printf "  sim %.3f draw %.3f copy %.3f fade %.3f present %.3f; faded %.1f%% copied %.1f%% of %d tiles",
                        s[4] / n / 1000, s[5] / n / 1000, s[6] / n / 1000, s[7] / n / 1000, s[8] / n / 1000,
                        100 * s[10] / s[9], 100 * s[11] / s[9], s[9] / n
                printf "\n"
            }' "$work/t.csv"
    done
done
