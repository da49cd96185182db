#!/usr/bin/env bash
# The headless runner's time per frame at 720p, 1080p, 4K and 8K, on one
# drawing thread and on the number the show chooses, for each set of
# settings given, with the runner's own frame parts when it has them.
#
#   bench/present/runner.sh [--runner PATH] [--frames N] [--frame-ms MS] [--sizes "WxH ..."]
#                           [--settings "default O1=5 ..."] [-- RUNNER-ARGS...]
#
# Prints per size, settings and thread count the processor time per frame
# (the whole process, every drawing thread) and the wall-clock time per frame,
# each as median, 99th percentile, worst and mean, in ms; the whole run's
# processor seconds; and, where the runner reports them, the mean wall ms of
# each part and the share of tiles the fade and the copy touched. A busy
# minute at full HD and 4K, with the default launches and with "O1" = 5:
#
#   bench/present/runner.sh --frames 6000 --frame-ms 10 --sizes "1920x1080 3840x2160" \
#       --settings "default O1=5" -- --seed 1
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runner=$here/../../build/release/tools/orvandel-render
frames=3000
frame_ms=20
sizes="1280x720 1920x1080 3840x2160 7680x4320"
settings=default
extra=()
while [ $# -gt 0 ]; do
    case $1 in
        --runner) runner=$2; shift 2 ;;
        --frames) frames=$2; shift 2 ;;
        --frame-ms) frame_ms=$2; shift 2 ;;
        --sizes) sizes=$2; shift 2 ;;
        --settings) settings=$2; shift 2 ;;
        --) shift; extra=("$@"); break ;;
        *) echo "runner.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
[ -x "$runner" ] || { echo "runner.sh: no runner at $runner" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# stats FILE COLUMN: median, 99th percentile, worst and mean of a column of
# microseconds, in ms.
stats() {
    tail -n +2 "$1" | cut -d, -f"$2" | sort -n | awk '
        { v[NR] = $1; s += $1 }
        END {
            p99 = int(NR * 0.99); if (p99 < 1) p99 = 1
            m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "%7.3f %7.3f %7.3f %7.3f", m / 1000, v[p99] / 1000, v[NR] / 1000, s / NR / 1000
        }'
}

printf "%-10s %-8s %-7s | %-31s | %-31s | %6s  %s\n" size settings threads \
    "cpu ms: median  p99  worst  mean" "wall ms: median  p99  worst  mean" "cpu s" \
    "parts (mean wall ms) and tiles"
for size in $sizes; do
    for setting in $settings; do
        with=()
        [ "$setting" = default ] || with=(--setting "$setting")
        for threads in 1 chosen; do
            args=(--size "$size" --frames "$frames" --frame-ms "$frame_ms" --timing "$work/t.csv" "${with[@]}")
            [ "$threads" = 1 ] && args+=(--threads 1)
            "$runner" "${args[@]}" ${extra[@]+"${extra[@]}"} >/dev/null
            printf "%-10s %-8s %-7s | %s | %s | " "$size" "$setting" "$threads" \
                "$(stats "$work/t.csv" 3)" "$(stats "$work/t.csv" 2)"
            awk -F, '
                NR == 1 { cols = NF; next }
                { n++; for (i = 2; i <= NF; i++) s[i] += $i }
                END {
                    printf "%6.2f", s[3] / 1e6
                    if (cols >= 11)
                        printf "  sim %.3f draw %.3f copy %.3f fade %.3f present %.3f; faded %.1f%% copied %.1f%% of %d tiles",
                            s[4] / n / 1000, s[5] / n / 1000, s[6] / n / 1000, s[7] / n / 1000, s[8] / n / 1000,
                            100 * s[10] / s[9], 100 * s[11] / s[9], s[9] / n
                    printf "\n"
                }' "$work/t.csv"
        done
    done
done
