#!/usr/bin/env bash
# SIGTERM, SIGINT and SIGHUP end every mode (the desktop show, the options
# dialog, the hosted saver) at once, by that signal: the parent sees a
# termination by the signal, not an exit, as a host that stopped it expects.
# Then the next start runs: nothing of the ended copy is left in its way.
. "$(dirname "$0")/lib.sh"
start_xvfb

# ended_by SIGNAL READY-COMMAND PROGRAM-ARGUMENT...: starts the program as a
# host would (the three signals at their default), waits for READY-COMMAND to
# succeed, sends the signal and prints how the program ended and how long
# after the signal: "signal N MS" or "status N MS".
ended_by() {
    python3 - "$@" <<'PYTHON'
import signal, subprocess, sys, time
sig, ready, args = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
def defaults():
    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(s, signal.SIG_DFL)
p = subprocess.Popen(args, preexec_fn=defaults)
deadline = time.monotonic() + 60
while subprocess.run(["bash", "-c", ready]).returncode != 0:
    if p.poll() is not None or time.monotonic() > deadline:
        p.kill()
        sys.exit("never ready" if p.returncode is None else f"ended before the signal: {p.returncode}")
    time.sleep(0.05)
sent = time.monotonic()
p.send_signal(sig)
try:
    code = p.wait(timeout=2)
except subprocess.TimeoutExpired:
    p.kill()
    sys.exit("still running 2 s after the signal")
ms = round((time.monotonic() - sent) * 1000)
print(f"signal {-code} {ms}" if code < 0 else f"status {code} {ms}")
PYTHON
}

show_ready="xdotool search --onlyvisible --name '^Form1\$' >/dev/null 2>&1"
dialog_ready="xdotool search --onlyvisible --name '^Orvandel Ver1.0 Option\$' >/dev/null 2>&1"
log=$WORK/frames.log
hosted_ready="[ \$(grep -c '^frame=' '$log' 2>/dev/null || echo 0) -ge 10 ]"

for sig in TERM INT HUP; do
    n=$(kill -l "$sig")
    for mode in show dialog hosted; do
        rm -f "$log"
        case $mode in
            show) got=$(ended_by "$n" "$show_ready" "$ORVANDEL" /S) ;;
            dialog) got=$(ended_by "$n" "$dialog_ready" "$ORVANDEL" /c) ;;
            hosted) got=$(ORVANDEL_FRAME_LOG=$log ended_by "$n" "$hosted_ready" "$ORVANDEL" --root) ;;
        esac || fail "$mode, SIG$sig: $got"
        read -r how code ms <<<"$got"
        echo "   $mode, SIG$sig: ended by $how $code after $ms ms"
        [ "$how $code" = "signal $n" ] || fail "$mode ended by $how $code after SIG$sig, not by the signal"
        [ "$ms" -lt 1000 ] || fail "$mode took $ms ms to end after SIG$sig"
    done
done

echo "-- a show ended by SIGTERM leaves its place to the next one"
got=$(ended_by 15 "$show_ready" "$ORVANDEL" /S) || fail "the first show: $got"
got=$(ended_by 15 "$show_ready" "$ORVANDEL" /S) || fail "the show after one ended by SIGTERM: $got"
echo "PASS"
