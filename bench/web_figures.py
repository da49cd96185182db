#!/usr/bin/env python3
"""Figures of the web page in headless Chromium at 1920 x 1080, default
settings: the processor time of all the browser's processes per presented
frame (a fixed run of the same show as the runner's, with each presenter, and
the live show), frames a second, the time from the start of the load to the
first frame, the sizes of the .wasm and the script plain and gzip'd; and the
headless runner's processor time per frame on one thread for the same show.

    bench/web_figures.py --site build/web --runner build/release/tools/orvandel-render

Processor time is read from /proc, so it counts what the browser did whatever
else the machine is doing; wall-clock figures (frames a second, first frame)
suffer on a loaded machine.
"""
import argparse
import gzip
import os
import resource
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import web_e2e  # noqa: E402  (the test's WebDriver and static server)

WIDTH, HEIGHT, FRAMES, SEED = 1920, 1080, 600, 1


def tree_cpu_seconds(root):
    """User and system time of root and all its descendants, in seconds."""
    parent, times = {}, {}
    for name in os.listdir("/proc"):
        if not name.isdigit():
            continue
        try:
            fields = open("/proc/%s/stat" % name).read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        parent[int(name)] = int(fields[1])
        times[int(name)] = int(fields[11]) + int(fields[12])
    total, wanted = 0, {root}
    changed = True
    while changed:
        changed = False
        for pid, ppid in parent.items():
            if ppid in wanted and pid not in wanted:
                wanted.add(pid)
                changed = True
    for pid in wanted:
        total += times.get(pid, 0)
    return total / os.sysconf("SC_CLK_TCK")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--runner", required=True)
    parser.add_argument("--live-seconds", type=float, default=10)
    options = parser.parse_args()
    options.runner = os.path.abspath(options.runner)

    for name in ("orvandel.wasm", "orvandel.js"):
        data = open(os.path.join(options.site, name), "rb").read()
        print("%-14s %8d bytes, %8d gzip -9" % (name, len(data), len(gzip.compress(data, 9))))

    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    with tempfile.TemporaryDirectory() as out:
        subprocess.run([options.runner, "--seed", str(SEED), "--frames", str(FRAMES), "--size",
                        "%dx%d" % (WIDTH, HEIGHT), "--threads", "1"], check=True, cwd=out)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    runner = (after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime) / FRAMES
    print("runner, one thread:      %6.2f ms of processor time a frame" % (runner * 1000))

    with web_e2e.browser(options.site, WIDTH, HEIGHT) as (driver, base, _):
        for hash_, name in (("", "2d"), ("#webgl2", "webgl2")):
            driver.go("about:blank")
            cpu, wall = tree_cpu_seconds(driver.process.pid), time.monotonic()
            driver.go("%s?seed=%d&frames=%d%s" % (base, SEED, FRAMES, hash_))
            driver.wait("return document.documentElement.dataset.show === 'done';", "the fixed run", 600)
            cpu, wall = tree_cpu_seconds(driver.process.pid) - cpu, time.monotonic() - wall
            counts = driver.js("const c = window.orvandel.counts;"
                               "return [window.orvandel.presenter, c.frameMs, c.presentMs, c.firstFrameMs];")
            assert counts[0] == name, counts
            print("page, fixed run, %-7s %6.2f ms of processor time a frame (all the browser's processes); a frame"
                  " %.2f ms in the module, %.2f of them handing pixels over; %.1f frames a second; first frame %.0f ms"
                  " after the load began" % (name, cpu / FRAMES * 1000, counts[1] / FRAMES, counts[2] / FRAMES,
                                             FRAMES / wall, counts[3]))
            parts = driver.js("return window.orvandel.parts ? window.orvandel.parts() : null;")
            if parts:
                print("    in the module, a frame: simulation %.2f, drawing %.2f, copy and fade %.2f, fade alone %.2f,"
                      " present %.2f ms" % tuple(p / FRAMES for p in parts))
        driver.go("about:blank")
        driver.go(base)
        driver.wait("return document.documentElement.dataset.show === 'running';", "the live show", 60)
        frames, cpu = driver.js("return window.orvandel.counts.frames;"), tree_cpu_seconds(driver.process.pid)
        time.sleep(options.live_seconds)
        frames = driver.js("return window.orvandel.counts.frames;") - frames
        cpu = tree_cpu_seconds(driver.process.pid) - cpu
        print("page, live show, %-7s %6.2f ms of processor time a frame, %.1f frames a second"
              % (driver.js("return window.orvandel.presenter;"), cpu / frames * 1000, frames / options.live_seconds))


if __name__ == "__main__":
    main()
