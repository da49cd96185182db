# Shared by the hosted saver's end-to-end tests: a stand-in host that makes
# windows (orvandel-test-host), the frame log, and pictures of windows.
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
TEST_HOST=${TEST_HOST:?path to orvandel-test-host}
start_host() {
    stop_host
    coproc HOST { exec "$TEST_HOST"; }
}

stop_host() {
    [ -n "${HOST_PID:-}" ] || return 0
    local pid=$HOST_PID
    echo quit >&"${HOST[1]}" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    HOST_PID=
}
trap 'stop_host; cleanup' EXIT

# stop_saver PID: a SIGTERM, as the hosts send it, ends the saver by that
# signal (a shell's status 128 + 15), not by an exit.
stop_saver() {
    local status=0
    kill -TERM "$1"
    wait "$1" || status=$?
    [ "$status" -eq 143 ] || fail "status $status after SIGTERM, not an end by it"
}

# host COMMAND...: sends a command to the test host; its answer is in ANSWER.
host() {
    echo "$*" >&"${HOST[1]}"
    read -r -t "$PATIENCE" -u "${HOST[0]}" ANSWER || fail "the test host did not answer '$*'"
    case $ANSWER in error*) fail "test host: $ANSWER after '$*'" ;; esac
}

# new_window W H [DEPTH]: sets WIN (decimal) and WIN_HEX.
new_window() {
    host window "$@"
    read -r _ WIN WIN_HEX <<<"$ANSWER"
}

# lit_pixels WINDOW [GEOMETRY]: how many pixels of the window (or of that
# part of it, WxH+X+Y) are not black.
lit_pixels() {
    local file=$WORK/shot-$RANDOM.png
    import -window "$1" "$file" 2>/dev/null || { echo 0; return; }
    [ -n "${2:-}" ] && mogrify -crop "$2" +repage "$file"
    convert "$file" -colorspace gray -threshold 0 -format '%[fx:round(mean*w*h)]' info:
}


window_drawn() { [ "$(lit_pixels "$@")" -gt 0 ]; }

# frames LOG: the number of frames logged so far.
frames() {
    local n
    n=$(grep -c '^frame=' "$1" 2>/dev/null) || true
    echo "${n:-0}"
}
has_frames() { [ "$(frames "$1")" -ge "$2" ]; }

# ms_since START_NS
ms_since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
