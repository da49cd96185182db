#!/usr/bin/env bash
# Two builds side by side in one sitting. Each round runs build A and build B
# once on every seed, taking turns (A first in odd rounds, B first in even
# ones), so that a slow or a fast spell of the machine falls on both alike: on
# a shared or virtual machine one build and seed can vary by 1.4 times between
# runs of one sitting, more than most changes, and figures from separate
# sittings do not compare.
#
#   bench/present/ab.sh --a PROGRAM --b PROGRAM [--rounds N] [--seeds "2 3 4"]
#                       [RUN.SH ARGUMENTS...]
#   bench/present/ab.sh --runner --a RUNNER --b RUNNER [--rounds N] [--seeds "2 3 4"]
#                       [--cpus LIST] [--from F] [RUNNER ARGUMENTS...]
#
# The real show: the other arguments go to run.sh (--size, --setting,
# --route, --at-frame and --frames, --cpus, ...), which measures one run of
# each seed. Prints every run, then for each build the medians over its runs
# of frames a second and of CPU ms per frame (the show, the X server, the
# sum), and in how many pairs of one round and seed B cost less than A.
#
# --runner: the headless runner instead (the other arguments go to it, for
# example --frames 3000 --size 1920x1080 --pages), pinned to --cpus; each run's
# figures are the means from frame F on (--from, default 0) of the runner's
# wall-clock and processor us a frame and of its drawing, fade and copy.
# The pairs then compare the processor time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
a='' b='' rounds=1 seeds="2 3 4" runner=0 cpus='' from=0
pass=()
while [ $# -gt 0 ]; do
    case $1 in
        --a) a=$2; shift 2 ;;
        --b) b=$2; shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        --seeds) seeds=$2; shift 2 ;;
        --runner) runner=1; shift ;;
        --from) from=$2; shift 2 ;;
        --cpus) cpus=$2; shift 2 ;;
        --seed | --runs | --bin | --runner-args)
            echo "ab.sh: $1 is set here (--a, --b, --seeds)" >&2; exit 2 ;;
        *) pass+=("$1"); shift ;;
    esac
done
if [ -z "$a" ] || [ -z "$b" ]; then echo "ab.sh: --a and --b name the two programs" >&2; exit 2; fi
for p in "$a" "$b"; do [ -x "$p" ] || { echo "ab.sh: no program at $p" >&2; exit 2; }; done
[[ "$rounds" =~ ^[1-9][0-9]*$ ]] || { echo "ab.sh: --rounds wants a count" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run of build $1 on seed $2: prints its figures as one line of numbers.
one() {
    local bin=$1 seed=$2
    if [ "$runner" = 1 ]; then
        local pin=()
        [ -n "$cpus" ] && pin=(taskset -c "$cpus")
        "${pin[@]}" "$bin" --seed "$seed" --timing "$work/timing.csv" ${pass[@]+"${pass[@]}"} >/dev/null
        # Columns: frame, wall, processor, simulation, drawing, copy, fade, ...
        awk -F, -v from="$from" 'NR > 1 && $1 >= from { w += $2; c += $3; d += $5; cp += $6; f += $7; n++ }
            END { if (n == 0) exit 1; printf "%.1f %.1f %.1f %.1f %.1f\n", w / n, c / n, d / n, f / n, cp / n }' \
            "$work/timing.csv" || { echo "ab.sh: no frames from $from on" >&2; exit 1; }
    else
        # run.sh's median line of its one run: fps, show, X, sum, peak MB.
        "$here/run.sh" --bin "$bin" --seed "$seed" --runs 1 ${cpus:+--cpus "$cpus"} ${pass[@]+"${pass[@]}"} |
            awk '$1 == "median" { print $2, $3, $4, $5, $6 }'
    fi
}

if [ "$runner" = 1 ]; then
    heads=("wall us" "cpu us" "draw us" "fade us" "copy us")
    formats=(%10.1f %10.1f %10.1f %10.1f %10.1f)
    compared=2  # the processor time
else
    heads=(fps "show ms/f" "X ms/f" "sum ms/f" "peak MB")
    formats=(%10.1f %10.3f %10.3f %10.3f %10.0f)
    compared=4  # the sum
fi
echo "A $a"
echo "B $b"
printf "%-6s %-5s %-5s %10s %10s %10s %10s %10s\n" round seed build "${heads[@]}"
for r in $(seq 1 "$rounds"); do
    order="A B"
    [ $((r % 2)) -eq 0 ] && order="B A"
    for seed in $seeds; do
        for v in $order; do
            bin=$a
            [ "$v" = B ] && bin=$b
            line=$(one "$bin" "$seed")
            [ -n "$line" ] || { echo "ab.sh: build $v gave no figures on seed $seed" >&2; exit 1; }
            echo "$r $seed $v $line" >>"$work/runs"
            read -r f1 f2 f3 f4 f5 <<<"$line"
            printf "%-6s %-5s %-5s %10s %10s %10s %10s %10s\n" "$r" "$seed" "$v" "$f1" "$f2" "$f3" "$f4" "$f5"
        done
    done
done

# Medians per build, and the pairs B won.
for v in A B; do
    printf "%-18s" "median $v"
    for col in 4 5 6 7 8; do
        awk -v v="$v" -v c="$col" '$3 == v { print $c }' "$work/runs" | sort -g |
            awk -v f=" ${formats[col - 4]}" '{ x[NR] = $1 }
                END { m = NR % 2 ? x[(NR + 1) / 2] : (x[NR / 2] + x[NR / 2 + 1]) / 2; printf f, m }'
    done
    echo
done
awk -v c=$((compared + 3)) '{ k = $1 " " $2; if ($3 == "A") a[k] = $c; else b[k] = $c }
    END { n = 0; w = 0; for (k in a) if (k in b) { n++; if (b[k] < a[k]) w++ }
          printf "B cost less than A in %d of %d pairs\n", w, n }' "$work/runs"
