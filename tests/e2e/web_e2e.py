#!/usr/bin/env python3
"""The web page in headless Chromium, served by a local static server and
driven through ChromeDriver: it loads and animates; a fixed run's canvas is
the headless runner's picture byte for byte (with either presenter); a
setting saved in the form is there after a reload and changes the show; a bad
address value is refused with a line; a hidden tab draws no frames; the
full-screen control and a click; a browser without WebAssembly, its SIMD or a
canvas gets a plain line.

    web_e2e.py --build-web scripts/build-web --site DIR --runner orvandel-render
"""
import argparse
import base64
import contextlib
import functools
import http.server
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request
import zlib

WIDTH, HEIGHT = 1024, 768


def fail(message):
    print("web_e2e: FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)
    print("web_e2e: ok: " + message)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def png_rgb(path):
    """The RGB bytes of an 8-bit RGB or RGBA PNG, top row first."""
    data = open(path, "rb").read()
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    assert depth == 8 and colour in (2, 6), (depth, colour)
    channels = 3 if colour == 2 else 4
    raw, stride = zlib.decompress(idat), width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if channels == 3 else bytes(v for i, v in enumerate(line) if i % 4 != 3))
        prev = line
    return width, height, b"".join(rows)


def runner_picture(runner, work, frames, seed, settings=()):
    out = os.path.join(work, "runner-%d-%d-%s" % (seed, frames, "-".join(settings) or "defaults"))
    command = [runner, "--seed", str(seed), "--frames", str(frames), "--size", "%dx%d" % (WIDTH, HEIGHT),
               "--png-dir", out, "--every", str(frames)]
    for s in settings:
        command += ["--setting", s]
    subprocess.run(command, check=True)
    return png_rgb(os.path.join(out, "frame-%06d.png" % frames))


class WebDriver:
    """The few W3C WebDriver commands the test needs, over ChromeDriver's HTTP."""

    def __init__(self, chromium, chromedriver, profile, width=WIDTH, height=HEIGHT):
        self.port = free_port()
        self.process = subprocess.Popen([chromedriver, "--port=%d" % self.port], stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        for _ in range(100):
            try:
                self.call("GET", "/status")
                break
            except OSError:
                time.sleep(0.1)
        args = ["--headless", "--force-color-profile=srgb", "--window-size=%d,%d" % (width, height),
                "--disable-gpu", "--enable-unsafe-swiftshader", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + profile]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium will not start as root without it
        session = self.call("POST", "/session", {"capabilities": {"alwaysMatch": {
            "browserName": "chrome", "goog:chromeOptions": {"binary": chromium, "args": args}}}})
        self.session = "/session/" + session["sessionId"]
        # The window's inside at exactly width x height device pixels, whatever the window's frame takes.
        self.cdp("Emulation.setDeviceMetricsOverride",
                 {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})

    def cdp(self, command, params):
        return self.call("POST", self.session + "/goog/cdp/execute", {"cmd": command, "params": params})

    def call(self, method, path, body=None):
        request = urllib.request.Request("http://127.0.0.1:%d%s" % (self.port, path), method=method,
                                         data=None if body is None else json.dumps(body).encode(),
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=120) as response:
                return json.loads(response.read())["value"]
        except urllib.error.HTTPError as e:
            fail("WebDriver %s %s: %s" % (method, path, e.read().decode(errors="replace")[:400]))

    def go(self, url):
        self.call("POST", self.session + "/url", {"url": url})

    def js(self, script, *args):
        return self.call("POST", self.session + "/execute/sync", {"script": script, "args": list(args)})

    def screenshot(self):
        return base64.b64decode(self.call("GET", self.session + "/screenshot"))

    def element(self, css):
        found = self.call("POST", self.session + "/element", {"using": "css selector", "value": css})
        return next(iter(found.values()))

    def click(self, css):
        self.call("POST", self.session + "/element/%s/click" % self.element(css), {})

    def actions(self, *sources):
        self.call("POST", self.session + "/actions", {"actions": list(sources)})

    def wait(self, script, what, seconds=120):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if self.js(script):
                return
            time.sleep(0.1)
        fail("timed out waiting for " + what)

    def state(self):
        return self.js("return document.documentElement.dataset.show || '';")

    def close(self):
        try:
            self.call("DELETE", self.session)
        finally:
            self.process.terminate()
            self.process.wait(timeout=10)


def canvas_rgb(driver):
    rgba = base64.b64decode(driver.js("return window.orvandel.canvasPixels();"))
    return bytes(v for i, v in enumerate(rgba) if i % 4 != 3)


def fixed_run(driver, base, query, what):
    driver.go("about:blank")  # a new load even where only the fragment differs
    driver.go(base + query)
    driver.wait("return document.documentElement.dataset.show === 'done';", what)
    size = driver.js("const c = document.getElementById('show'); return [c.width, c.height];")
    check(size == [WIDTH, HEIGHT], "%s: the canvas is %dx%d device pixels" % (what, WIDTH, HEIGHT))
    return canvas_rgb(driver)


def serve(site):
    """A local static server for the site in a thread of its own; returns it and the page's address."""
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=site)
    handler.func.extensions_map = {**handler.func.extensions_map, ".wasm": "application/wasm"}
    handler.func.log_message = lambda *args: None
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/index.html" % server.server_address[1]


@contextlib.contextmanager
def browser(site, width=WIDTH, height=HEIGHT):
    """The site on a local server and headless Chromium on a fresh profile: (driver, the page's address, a
    scratch folder), all gone afterwards."""
    chromium = shutil.which("chromium") or fail("no chromium on the PATH")
    chromedriver = shutil.which("chromedriver") or fail("no chromedriver on the PATH")
    server, base = serve(site)
    work = tempfile.mkdtemp(prefix="web_e2e.")
    driver = None
    try:
        driver = WebDriver(chromium, chromedriver, os.path.join(work, "profile"), width, height)
        yield driver, base, work
    finally:
        if driver:
            driver.close()
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build-web", required=True)
    parser.add_argument("--site", required=True)
    parser.add_argument("--runner", required=True)
    options = parser.parse_args()
    subprocess.run([options.build_web, options.site], check=True, stdout=subprocess.DEVNULL)
    with browser(options.site) as (driver, base, work):
        # Loads and animates, at the device's pixels.
        driver.go(base)
        driver.wait("return document.documentElement.dataset.show === 'running';", "the show to run", 60)
        size = driver.js("const c = document.getElementById('show');"
                         "return [c.width, c.height, Math.round(innerWidth * devicePixelRatio),"
                         " Math.round(innerHeight * devicePixelRatio)];")
        check(size[:2] == size[2:] == [WIDTH, HEIGHT], "the canvas fills the window at device pixels: %s" % size)
        first = driver.screenshot()
        time.sleep(1.5)
        check(driver.screenshot() != first, "the show animates: two screenshots differ")
        # A hidden tab draws nothing: another tab in front for two seconds, then the show's again.
        show_tab = driver.call("GET", driver.session + "/window")
        # The frame counts when the page went out of sight and when it came back.
        driver.js("window.hiddenAt = [];"
                  "document.addEventListener('visibilitychange', () => window.hiddenAt.push(window.orvandel.counts.frames));")
        other = driver.call("POST", driver.session + "/window/new", {"type": "tab"})["handle"]
        driver.call("POST", driver.session + "/window", {"handle": other})
        time.sleep(2)
        driver.call("POST", driver.session + "/window", {"handle": show_tab})
        driver.wait("return window.hiddenAt.length === 2;", "the tab hidden and shown again", 10)
        hidden = driver.js("return window.hiddenAt;")
        check(hidden[0] == hidden[1], "a hidden tab draws no frames (%s frames at hiding and showing)" % hidden)
        driver.wait("return window.orvandel.counts.frames > %d;" % (hidden[1] + 5), "the frames to go on", 10)
        check(True, "the frames go on when it is shown")
        driver.call("POST", driver.session + "/window", {"handle": other})
        driver.call("DELETE", driver.session + "/window")
        driver.call("POST", driver.session + "/window", {"handle": show_tab})

        # The window changes size and the device has two pixels to a CSS pixel: the show follows.
        driver.cdp("Emulation.setDeviceMetricsOverride", {"width": 640, "height": 400, "deviceScaleFactor": 2,
                                                          "mobile": False})
        frames = driver.js("return window.orvandel.counts.frames;")
        driver.wait("const c = document.getElementById('show');"
                    "return c.width === 1280 && c.height === 800 && window.orvandel.counts.frames > %d;" % (frames + 10),
                    "the show at the new size", 20)
        check(driver.state() == "running", "the show follows the window to 1280x800 device pixels and goes on")
        driver.cdp("Emulation.setDeviceMetricsOverride", {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1,
                                                          "mobile": False})

        # The same bytes as the headless runner, with the WebGL 2 presenter and the 2D one.
        width, height, expected = runner_picture(options.runner, work, 300, 3)
        for hash_, name in (("", "2d"), ("#webgl2", "webgl2")):
            got = fixed_run(driver, base, "?seed=3&frames=300" + hash_, "seed 3, 300 frames, " + name)
            check(driver.js("return window.orvandel.presenter;") == name, "the %s presenter drew" % name)
            check(got == expected, "seed 3 frame 300 (%s) equals the runner's byte for byte" % name)
        check(driver.js("return getComputedStyle(document.getElementById('panel')).display;") == "none",
              "a fixed run shows the canvas alone")

        # A setting saved in the form survives a reload and changes the show.
        before = fixed_run(driver, base, "?seed=5&frames=90", "seed 5 before saving")
        driver.go(base)
        driver.wait("return document.documentElement.dataset.show === 'running';", "the show to run", 60)
        driver.js("const bar = document.getElementById('set-O1'); bar.value = 5;"
                  "bar.dispatchEvent(new Event('input'));")
        driver.click("#set-C1")  # tails off
        driver.click("#settings button[type=submit]")
        driver.go(base)
        driver.wait("return document.documentElement.dataset.show === 'running';", "the show to run again", 60)
        shown = driver.js("return [document.getElementById('set-O1').value, document.getElementById('set-C1').checked,"
                          " localStorage.getItem('O1'), localStorage.getItem('C1')];")
        check(shown == ["5", False, "5", "0"], "the saved settings are in the form and the store after a reload: %s"
              % shown)
        after = fixed_run(driver, base, "?seed=5&frames=90", "seed 5 after saving")
        check(after != before, "the saved settings change the show")
        check(after == runner_picture(options.runner, work, 90, 5, ["O1=5", "C1=0"])[2],
              "and it is the runner's show with O1=5 C1=0")
        # The settings file's rule: a stored value that is not a number shows its default, named in a line.
        # A number is read as the show reads it: rounded to nearest, ties to even.
        driver.js("localStorage.setItem('O3', 'lots'); localStorage.setItem('O1', ' 20.5 ');")
        driver.go(base)
        driver.wait("return document.documentElement.dataset.show === 'running';", "the show with a bad stored value")
        form = driver.js("return [document.getElementById('set-O1').value, document.getElementById('set-O3').value,"
                         " document.getElementById('lines').textContent];")
        check(form[:2] == ["20", "6"] and "lots" in form[2] and "20.5" not in form[2],
              "a stored value that is not a number shows its default and is named; 20.5 reads as 20")

        # Bad address values are refused with a line.
        for query, line in (("?seed=abc", "seed wants a whole number from 0 to 4294967295, not 'abc'"),
                            ("?frames=-1", "frames wants a whole number of frames, 0 or more, not '-1'"),
                            ("?O1=x&frames=3", "O1 wants a number the show can use, not 'x'"),
                            ("?speed=2", "'speed' is not one of")):
            driver.go(base + query)
            driver.wait("return document.documentElement.dataset.show === 'refused';", "refusing " + query, 60)
            text = driver.js("const l = document.getElementById('lines');"
                             "return l.hidden || getComputedStyle(l).display === 'none' ? '' : l.textContent;")
            check(line in text, "%s is refused with its line" % query)

        # Full screen: the control enters it, keys and motion leave it, a click ends it.
        driver.go(base)
        driver.wait("return document.documentElement.dataset.show === 'running';", "the show to run", 60)
        driver.click("#fullscreen")
        driver.wait("return document.fullscreenElement === document.getElementById('show');", "full screen", 10)
        check(True, "the full-screen control puts the canvas in full screen")
        driver.actions({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": [
            {"type": "pointerMove", "x": 100, "y": 100, "duration": 0},
            {"type": "pointerMove", "x": 400, "y": 300, "duration": 200}]},
            {"type": "key", "id": "keys", "actions": [{"type": "keyDown", "value": "a"}, {"type": "keyUp", "value": "a"},
                                                      {"type": "keyDown", "value": " "}, {"type": "keyUp", "value": " "}]})
        time.sleep(0.5)
        check(driver.js("return document.fullscreenElement !== null;"), "keys and motion leave full screen as it is")
        driver.actions({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"}, "actions": [
            {"type": "pointerMove", "x": 500, "y": 400, "duration": 0},
            {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]})
        driver.wait("return document.fullscreenElement === null;", "a click to end full screen", 10)
        check(driver.state() == "running", "a click ends full screen and the show goes on in the page")

        # A browser without WebAssembly or its SIMD, or without a canvas to draw in, gets a plain line.
        for hide, line in (("delete window.WebAssembly;", "This browser has no WebAssembly, which the show needs."),
                           ("WebAssembly.validate = () => false;",
                            "This browser has no WebAssembly SIMD, which the show needs; browsers since 2021 have it."),
                           ("HTMLCanvasElement.prototype.getContext = () => null;",
                            "This browser cannot draw into a canvas, which the show needs.")):
            script = driver.cdp("Page.addScriptToEvaluateOnNewDocument", {"source": hide})["identifier"]
            driver.go("about:blank")
            driver.go(base)
            driver.wait("return document.documentElement.dataset.show === 'unsupported';", "the plain line", 30)
            check(driver.js("return document.getElementById('lines').textContent;") == line, line)
            driver.cdp("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script})


if __name__ == "__main__":
    main()
