#!/usr/bin/env python3
"""Draws the program's icon, a firework burst in a night sky, as orvandel.png.

Plain Python, no libraries: the picture is the same on every machine.
Run from anywhere: python3 assets/make_icon.py
"""
import math
import os
import struct
import zlib

SIZE = 128
SAMPLES = 4  # per axis, for smooth edges
CENTRE = (64.0, 62.0)
RAYS = 12
COLOURS = [(255, 205, 70), (255, 95, 165), (95, 225, 255), (255, 245, 215)]


def rounded_square(x, y, radius=24.0, inset=2.0):
    """1 inside the rounded square that fills the icon, else 0."""
    lo, hi = inset + radius, SIZE - inset - radius
    dx = max(lo - x, 0.0, x - hi)
    dy = max(lo - y, 0.0, y - hi)
    return 1.0 if dx * dx + dy * dy <= radius * radius else 0.0


def sky(y):
    t = y / SIZE
    top, bottom = (10, 14, 44), (34, 16, 60)
    return [top[i] + (bottom[i] - top[i]) * t for i in range(3)]


def burst(x, y):
    """Light added by the burst at one point: (r, g, b) in 0..255."""
    dx, dy = x - CENTRE[0], y - CENTRE[1]
    r = math.hypot(dx, dy)
    light = [0.0, 0.0, 0.0]

    def add(colour, amount):
        for i in range(3):
            light[i] += colour[i] * amount

    step = 2 * math.pi / RAYS
    nearest = int(math.floor((math.atan2(dy, dx) + step / 2) / step))
    # A spark may reach into the next ray's sector: look at the neighbours too.
    for k in (nearest - 1, nearest, nearest + 1):
        k %= RAYS
        ray_angle = k * step
        long_ray = k % 2 == 0
        inner, outer = 10.0, (40.0 if long_ray else 31.0)
        colour = COLOURS[k % len(COLOURS)]
        along = dx * math.cos(ray_angle) + dy * math.sin(ray_angle)
        across = abs(-dx * math.sin(ray_angle) + dy * math.cos(ray_angle))
        # A streak that brightens and widens towards its head.
        if k == nearest % RAYS and inner <= along <= outer:
            t = (along - inner) / (outer - inner)
            if across <= 0.8 + 1.8 * t:
                add(colour, 0.35 + 0.65 * t)
        # The head: a bright spark in a soft halo.
        sx = CENTRE[0] + (outer + 5.0) * math.cos(ray_angle)
        sy = CENTRE[1] + (outer + 5.0) * math.sin(ray_angle)
        d = math.hypot(x - sx, y - sy)
        spark = 4.6 if long_ray else 3.6
        if d <= spark:
            add((255, 255, 255), 0.35)
            add(colour, 1.0)
        elif d <= spark + 4.0:
            add(colour, 0.35 * (1.0 - (d - spark) / 4.0))
    # The core and its glow.
    if r < 8.0:
        add((255, 250, 225), 1.0 - (r / 8.0) ** 2)
    if r < 24.0:
        add((255, 190, 90), 0.25 * (1.0 - r / 24.0) ** 2)
    return light


def pixel(px, py):
    acc = [0.0, 0.0, 0.0, 0.0]
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = px + (sx + 0.5) / SAMPLES
            y = py + (sy + 0.5) / SAMPLES
            cover = rounded_square(x, y)
            if cover == 0.0:
                continue
            base = sky(y)
            light = burst(x, y)
            for i in range(3):
                acc[i] += min(255.0, base[i] + light[i])
            acc[3] += 255.0
    n = SAMPLES * SAMPLES
    alpha = acc[3] / n
    if alpha == 0:
        return (0, 0, 0, 0)
    # Colours are averaged over the covered samples only (straight alpha).
    covered = acc[3] / 255.0
    return tuple(int(round(acc[i] / covered)) for i in range(3)) + (int(round(alpha)),)


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "orvandel.png")
    with open(out, "wb") as f:
        f.write(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main()
