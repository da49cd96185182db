#!/usr/bin/env python3
"""Makes title.gif, the show's 256 x 256 title card: "Orvandel" over bursting
fireworks on a night sky. Needs Python 3 and ImageMagick's convert.

    python3 assets/make_title.py        (writes assets/title.gif)

ImageMagick draws and reduces the picture to 255 colours; the GIF89a file is
written here, so that it has exactly a 256-colour palette whose last entry is
the one transparent colour. No pixel uses it: in the picture box a
transparent pixel shows the box's light grey, which would stand out on the
show's black screen.
"""

import math
import os
import random
import subprocess
import sys
import tempfile

SIZE = 256
HERE = os.path.dirname(os.path.abspath(__file__))
FONTS = ["DejaVu-Serif-Bold", "DejaVu-Sans-Bold"]

# (centre x, centre y, radius, colour, rays)
BURSTS = [
    (126, 78, 62, "#ffc65a", 44),
    (46, 52, 34, "#ff5a78", 30),
    (212, 46, 38, "#62d4ff", 32),
    (60, 132, 24, "#92ff6e", 22),
    (200, 128, 28, "#c88cff", 24),
]


def mvg_sky(rng):
    lines = ["stroke none"]
    for _ in range(70):
        x, y = rng.uniform(0, SIZE), rng.uniform(0, SIZE * 0.8)
        lines.append("fill rgba(255,255,255,%.2f)" % rng.uniform(0.15, 0.7))
        lines.append("circle %.1f,%.1f %.1f,%.1f" % (x, y, x + rng.uniform(0.3, 0.8), y))
    return lines


def mvg_bursts(rng):
    lines = ["fill none", "stroke-linecap round"]
    for cx, cy, radius, colour, rays in BURSTS:
        for i in range(rays):
            angle = 2 * math.pi * (i + rng.uniform(-0.3, 0.3)) / rays
            reach = radius * rng.uniform(0.7, 1.0)
            # Each ray fades from the centre out, ending in a spark; it droops
            # a little, as sparks do under gravity.
            steps = 6
            for s in range(steps):
                r0, r1 = reach * s / steps, reach * (s + 1) / steps
                droop0, droop1 = (r0 / radius) ** 2 * 6, (r1 / radius) ** 2 * 6
                x0, y0 = cx + r0 * math.cos(angle), cy + r0 * math.sin(angle) + droop0
                x1, y1 = cx + r1 * math.cos(angle), cy + r1 * math.sin(angle) + droop1
                lines.append("stroke %s" % colour)
                lines.append("stroke-opacity %.2f" % (0.1 + 0.6 * (s + 1) / steps))
                lines.append("stroke-width %.2f" % (0.5 + 0.4 * s / steps))
                lines.append("line %.2f,%.2f %.2f,%.2f" % (x0, y0, x1, y1))
            lines.append("stroke none")
            lines.append("fill %s" % colour)
            lines.append("circle %.2f,%.2f %.2f,%.2f" % (x1, y1, x1 + 1.2, y1))
            lines.append("fill white")
            lines.append("circle %.2f,%.2f %.2f,%.2f" % (x1, y1, x1 + 0.5, y1))
            lines.append("fill none")
        lines.append("stroke none")
        lines.append("fill rgba(255,255,240,0.9)")
        lines.append("circle %d,%d %d,%d" % (cx, cy, cx + 2, cy))
    return lines


def run(args):
    subprocess.run(["convert"] + args, check=True)


def draw(lines):
    """The primitives as -draw arguments of a bounded length each."""
    args, chunk = [], []
    for line in lines:
        chunk.append(line)
        if len(chunk) >= 400:
            args += ["-draw", " ".join(chunk)]
            chunk = [l for l in chunk if not l.startswith(("line", "circle"))][-6:]
    return args + ["-draw", " ".join(chunk)]


def render(work):
    rng = random.Random(7)
    sky, bursts = mvg_sky(rng), mvg_bursts(rng)
    size = "%dx%d" % (SIZE, SIZE)
    font = pick_font()
    base = os.path.join(work, "base.png")
    # Night sky: a dark blue that lightens towards the horizon, a few stars.
    run(["-size", size, "gradient:#02030c-#142450", "(", "-size", size, "xc:none"] + draw(sky) + [")",
         "-composite", base])
    lights = os.path.join(work, "lights.png")
    run(["-size", size, "xc:none"] + draw(bursts) + [lights])
    # The bursts twice: blurred for their glow, then sharp.
    sky_lit = os.path.join(work, "sky_lit.png")
    run([base, "(", lights, "-channel", "RGBA", "-blur", "0x3", "-evaluate", "multiply", "1.3", ")",
         "-compose", "screen", "-composite", "(", lights, ")", "-compose", "screen", "-composite", sky_lit])
    # The name low on the card, glowing warm, with a dark edge so that it
    # reads over the sparks, filled from white down to gold.
    text = ["-font", font, "-pointsize", "44", "-gravity", "center", "-annotate", "+0+78", "Orvandel"]
    glow, edge, letters, gold = (os.path.join(work, n + ".png") for n in ("glow", "edge", "letters", "gold"))
    run(["-size", size, "xc:none", "-fill", "#ff8a20"] + text + ["-channel", "RGBA", "-blur", "0x5", glow])
    run(["-size", size, "xc:none", "-fill", "none", "-stroke", "#140600", "-strokewidth", "4"] + text +
        ["-channel", "RGBA", "-blur", "0x1", edge])
    run(["-size", size, "xc:none", "-fill", "white"] + text + [letters])
    run(["-size", size, "gradient:#fffdf0-#ffb040", "-alpha", "set", letters, "-compose", "dst-in", "-composite",
         gold])
    final = os.path.join(work, "final.png")
    run([sky_lit, glow, "-compose", "screen", "-composite", glow, "-compose", "screen", "-composite",
         edge, "-compose", "over", "-composite", gold, "-compose", "over", "-composite", "-alpha", "off", final])
    return final


def pick_font():
    listed = subprocess.run(["convert", "-list", "font"], capture_output=True, text=True, check=True).stdout
    for name in FONTS:
        if "Font: %s\n" % name in listed:
            return name
    sys.exit("none of the fonts %s is installed" % ", ".join(FONTS))


def quantised_pixels(png):
    """The picture reduced to at most 255 colours, as RGB triples."""
    ppm = subprocess.run(["convert", png, "+dither", "-colors", "255", "-depth", "8", "ppm:-"],
                         capture_output=True, check=True).stdout
    fields, pos = [], 0
    while len(fields) < 4:  # magic, width, height, maximum
        while ppm[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not ppm[pos:pos + 1].isspace():
            pos += 1
        fields.append(ppm[start:pos])
    pos += 1
    assert fields[0] == b"P6" and int(fields[1]) == SIZE and int(fields[2]) == SIZE and int(fields[3]) == 255
    data = ppm[pos:pos + SIZE * SIZE * 3]
    return [tuple(data[i:i + 3]) for i in range(0, len(data), 3)]


def lzw(indices, min_code_size=8):
    """GIF's variable-length LZW, starting with a clear code and restarting
    whenever the 12-bit table is full."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out, acc, bits = bytearray(), 0, 0

    def emit(code, size):
        nonlocal acc, bits
        acc |= code << bits
        bits += size
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8

    def reset():
        return {(i,): i for i in range(clear)}, min_code_size + 1, end + 1

    table, size, next_code = reset()
    emit(clear, size)
    word = (indices[0],)
    for k in indices[1:]:
        grown = word + (k,)
        if grown in table:
            word = grown
            continue
        emit(table[word], size)
        if next_code == 4096:
            emit(clear, size)
            table, size, next_code = reset()
        else:
            table[grown] = next_code
            if next_code == (1 << size) and size < 12:
                size += 1
            next_code += 1
        word = (k,)
    emit(table[word], size)
    emit(end, size)
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)


def write_gif(path, pixels):
    colours = sorted(set(pixels))
    assert len(colours) <= 255
    palette = colours + [(0, 0, 0)] * (255 - len(colours)) + [(255, 0, 255)]
    transparent = 255
    index = {c: i for i, c in enumerate(colours)}
    data = lzw([index[p] for p in pixels])
    gif = bytearray(b"GIF89a")
    gif += SIZE.to_bytes(2, "little") + SIZE.to_bytes(2, "little")
    gif += bytes([0xF7, 0, 0])  # global table of 256 entries, 8 bits per primary
    for c in palette:
        gif += bytes(c)
    gif += bytes([0x21, 0xF9, 4, 0x01, 0, 0, transparent, 0])  # graphic control: transparent index
    gif += bytes([0x2C, 0, 0, 0, 0]) + SIZE.to_bytes(2, "little") + SIZE.to_bytes(2, "little") + bytes([0])
    gif += bytes([8])
    for i in range(0, len(data), 255):
        block = data[i:i + 255]
        gif += bytes([len(block)]) + block
    gif += bytes([0, 0x3B])
    with open(path, "wb") as f:
        f.write(gif)


def main():
    with tempfile.TemporaryDirectory() as work:
        pixels = quantised_pixels(render(work))
    write_gif(os.path.join(HERE, "title.gif"), pixels)


if __name__ == "__main__":
    main()
