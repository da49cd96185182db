#!/usr/bin/env bash
# The same show on both platforms: the Windows runner under Wine writes the
# same tables, camera rows and pictures, byte for byte, as the Linux runner.
#   same_show.sh LINUX_RUNNER WINDOWS_RUNNER.exe
set -euo pipefail
linux=$1
windows=$2
wine_run="$(dirname "$0")/../../scripts/lib/wine-run"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_both() {
    local name=$1
    shift
    mkdir -p "$work/linux/$name" "$work/windows/$name"
    "$linux" "$@" $(outputs "$work/linux/$name") >/dev/null &
    "$wine_run" "$windows" "$@" $(outputs "$work/windows/$name") >/dev/null &
}
outputs() { echo "${extra//DIR/$1}"; }

extra="--table DIR/table.csv --camera DIR/camera.csv"
for seed in 1 2 3 4 5; do run_both "seed$seed" --seed "$seed" --frames 3000; done
wait
# Frame 520: the title picture, the status display and the caption of a turning camera.
extra="--png-dir DIR --every 520"
run_both picture1080 --seed 1 --frames 520 --size 1920x1080
wait

status=0
files=0
while IFS= read -r file; do
    files=$((files + 1))
    if ! cmp -s "$work/linux/$file" "$work/windows/$file"; then
        echo "differs: $file"
        status=1
    fi
done < <(cd "$work/linux" && find . -type f | sort)
[ "$(cd "$work/windows" && find . -type f | wc -l)" -eq "$files" ] || { echo "the runs made different files"; status=1; }
[ "$files" -eq 11 ] || { echo "expected 11 files, found $files"; status=1; }
[ $status -eq 0 ] && echo "$files files identical"
exit $status
