# Shared by the end-to-end tests: a private Xvfb display, private settings and
# runtime directories, and small waiting helpers.
set -euo pipefail

ORVANDEL=${ORVANDEL:?path to the orvandel program}
WORK=$(mktemp -d)
export XDG_CONFIG_HOME=$WORK/config XDG_RUNTIME_DIR=$WORK/runtime XDG_CACHE_HOME=$WORK/cache
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

# The bound of every wait for something that must come (a window, an end, a
# line): far above any real time, so that a loaded machine is slow, never a
# failure. A wait comes back as soon as what it waits for is there.
PATIENCE=60

SCREEN_W=${SCREEN_W:-1024}
SCREEN_H=${SCREEN_H:-768}
SCREEN_DEPTH=${SCREEN_DEPTH:-24}
XVFB_PID=
PIDS=()

# ours PID: true while PID is a child of this shell. The number of a child
# that has ended may be another process's by now (pid_max is often 32768, and
# a busy machine goes round it in a minute), which no test may kill.
ours() { [ "$(ps -o ppid= -p "$1" 2>/dev/null | tr -d ' ')" = "$$" ]; }

cleanup() {
    for p in "${PIDS[@]}"; do ours "$p" && kill -9 "$p" 2>/dev/null || true; done
    [ -n "$XVFB_PID" ] && ours "$XVFB_PID" && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# make_test_user NAME HOME: an unprivileged user of the test's own (root makes
# it), for programs that will not run as root; its home HOME lies in the
# test's folder, with a private runtime folder HOME/runtime.
make_test_user() {
    chmod 755 "$WORK"
    useradd -M -d "$2" -s /bin/sh "$1" || fail "cannot make the user $1"
    mkdir -p "$2/runtime"
    chmod 700 "$2/runtime"
    chown -R "$1:" "$2"
}

# end_test_user NAME PID...: ends those of the processes that are this
# shell's children, then whatever the user still runs (what they started),
# and takes the user away.
end_test_user() {
    local user=$1 p
    shift
    for p in "$@"; do ours "$p" && kill "$p" 2>/dev/null || true; done
    sleep 0.2
    pkill -KILL -u "$user" 2>/dev/null || true
    sleep 0.2
    userdel "$user" 2>/dev/null || true
}

# A display of its own even when another test starts one at the same moment:
# Xvfb picks a free number itself and reports it once it is ready. Further
# arguments go to Xvfb.
start_xvfb() {
    local fifo=$WORK/displayfd n
    rm -f "$fifo"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${SCREEN_W}x${SCREEN_H}x${SCREEN_DEPTH}" -nolisten tcp "$@" 3>"$fifo" >/dev/null 2>&1 &
    XVFB_PID=$!
    read -r -t "$PATIENCE" n <"$fifo" || fail "no Xvfb display could be started"
    export DISPLAY=":$n"
}

stop_xvfb() {
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=
}

# wait_for_window NAME: prints the window id once a window of that title is mapped.
wait_for_window() {
    local deadline=$((SECONDS + ${2:-$PATIENCE})) id
    while [ $SECONDS -le "$deadline" ]; do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# wait_for_exit PID: true once the process has ended; its status is in EXIT_STATUS.
wait_for_exit() {
    local deadline=$(($(date +%s%N) + ${2:-$PATIENCE} * 1000000000))
    while kill -0 "$1" 2>/dev/null; do
        [ "$(date +%s%N)" -gt "$deadline" ] && return 1
        sleep 0.05
    done
    EXIT_STATUS=0
    wait "$1" || EXIT_STATUS=$?
    return 0
}

# wait_until SECONDS COMMAND...: true once the command succeeds, polling.
wait_until() {
    local deadline=$(($(date +%s%N) + $1 * 1000000000))
    shift
    until "$@"; do
        [ "$(date +%s%N)" -gt "$deadline" ] && return 1
        sleep 0.05
    done
}
