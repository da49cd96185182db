#!/usr/bin/env python3
"""Writes the table of arguments and correctly rounded results that
tests/base/exact_math_test.cpp holds Sin, Cos and Atan to.

    tools/math/make_cases.py HARD_CASES OUT

Rows: random arguments over the ranges the show uses (its burst, frame and
scatter angles built as it builds them, the camera's and the tails' angles,
ratios for the arctangent from tiny to huge, both signs), every angle of the
show's fixed sets, wide ranges for the reductions, special values, and the
hard cases of HARD_CASES (found by tools/math/find_hard_cases.py: those with
results within 2^-20 of their spacing from a midpoint, and the doubles nearest
multiples of pi/2). Each row
holds the result rounded to nearest and the next 53 bits of the exact value.

OUT is binary, little-endian: "ORVMATH1", a u64 row count, then rows of
u8 function (0 sin, 1 cos, 2 atan), u8 group (0 random, 1 show, 2 hard,
3 special, 4 near a multiple of pi/2), 6 zero bytes, and the u64 bits of x, of RN(f(x)) and of
RN(f(x) - RN(f(x))).
"""
import math
import os
import random
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference  # noqa: E402

FUNCTION_IDS = {"sin": 0, "cos": 1, "atan": 2}
RANDOM, SHOW, HARD, SPECIAL, NEAR_MULTIPLE = range(5)


def draw(rng):
    """One draw of the show's source: an exact float k 2^-24."""
    return rng.getrandbits(24) * 2.0 ** -24


def log_uniform(rng, lo_exp, hi_exp):
    return math.ldexp(1 + rng.random(), rng.randint(lo_exp, hi_exp - 1)) * rng.choice((-1, 1))


def show_angles():
    """Every angle of the show's fixed sets: the camera's, the tails', the
    frame shells' rings and their azimuths."""
    out = [v * (3.14159 / 180) for v in range(-359, 360)]
    out += [(a * 3.14159) / 180 for a in range(-400, 401)]
    for unit, scale, last in ((3.141592 / 8, 16.0, 7), (3.141592 / 4, 8.0, 3)):
        for j in range(last + 1):
            theta = j * unit
            out.append(theta)
            n = scale * reference.correctly_rounded("sin", theta)[0]
            delta = (3.141592 / n) * 2 if n != 0 else 0.0
            i = 0
            while i <= n:
                out.append(i * delta)
                i += 1
    return sorted(set(out))


def random_angles(rng):
    out = []
    for _ in range(8000):  # frame turns: (turnScale u) c, both shapes
        out.append((8 * draw(rng)) * (3.141592 / 8))
        out.append((4 * draw(rng)) * (3.141592 / 4))
    for _ in range(15000):  # scatter: (u 3.14159) 2
        out.append((draw(rng) * 3.14159) * 2)
    for _ in range(10000):  # split sparks: 6.28318 u, then + 3.14159
        a = 6.28318 * draw(rng)
        out += [a, a + 3.14159]
    out += [rng.uniform(0, 2 * math.pi) for _ in range(20000)]
    out += [rng.uniform(-10, 10) for _ in range(20000)]
    out += [rng.uniform(-2 * math.pi, 2 * math.pi) for _ in range(10000)]
    # Every binade, for the Cody-Waite range and the exact reduction beyond.
    out += [log_uniform(rng, -26, 1024) for _ in range(20000)]
    # Near multiples of pi/2, where the reduction cancels.
    for _ in range(5000):
        k = rng.randint(-4000, 4000)
        out.append(k * (math.pi / 2) + rng.uniform(-1e-6, 1e-6))
    return out


def random_ratios(rng):
    out = []
    for _ in range(30000):  # GetAngl: VY / vxr with vxr = ViewCos VX - ViewSin VZ
        a = rng.randint(-359, 359) * (3.14159 / 180)
        c, s = reference.correctly_rounded("cos", a)[0], reference.correctly_rounded("sin", a)[0]
        vx, vz, vy = (rng.randint(-3000, 3000) for _ in range(3))
        x = c * vx - s * vz
        if x != 0:
            out.append(vy / x)
    out += [log_uniform(rng, -27, 60) for _ in range(40000)]
    out += [rng.uniform(-10, 10) for _ in range(20000)]
    out += [rng.uniform(-1.5, 1.5) for _ in range(10000)]
    return out


def special_arguments():
    tiny = [5e-324, 1e-320, 2.2250738585072009e-308, 2.2250738585072014e-308, 1e-300, 2.0 ** -60,
            2.0 ** -27, math.nextafter(2.0 ** -27, 0), 2.0 ** -26, math.nextafter(2.0 ** -26, 0),
            math.nextafter(2.0 ** -26, 1)]
    big = [sys.float_info.max, 1e300, 2.0 ** 1023, 1e22, 2.0 ** 53, math.nextafter(2.0 ** 53, 0), 2.0 ** 52,
           1.6e6, math.nextafter(1.6e6, 0), 1e6, 3.141592653589793, 1.5707963267948966, 0.7853981633974483,
           math.nextafter(0.7853981633974483, 1), 0.7854, 1.0, 2.0, 0.5, 10.0]
    # The arctangent's table steps and their reciprocals.
    steps = [(i + 0.5) / 128 for i in range(128)] + [128 / (i + 0.5) for i in range(128)]
    out = []
    for v in tiny + big + steps:
        out += [v, -v]
    return out


def read_hard(path):
    """(function, x, group) of the lines "function hex-argument hardness"."""
    out = []
    with open(path) as f:
        for line in f:
            line = line.split("#")[0].strip()
            if line:
                name, x, hardness = line.split()
                out.append((name, float.fromhex(x), HARD if float(hardness) >= 20 else NEAR_MULTIPLE))
    return out


def main():
    hard_path, out_path = sys.argv[1], sys.argv[2]
    rng = random.Random(20240601)
    rows = []

    def add(name, x, group):
        y, e = reference.correctly_rounded(name, x)
        rows.append(struct.pack("<BB6xddd", FUNCTION_IDS[name], group, x, y, e))

    for x in show_angles():
        add("sin", x, SHOW), add("cos", x, SHOW)
    for x in random_angles(rng):
        add("sin", x, RANDOM), add("cos", x, RANDOM)
    for x in random_ratios(rng):
        add("atan", x, RANDOM)
    for x in special_arguments() + [0.0, -0.0]:
        for name in FUNCTION_IDS:
            add(name, x, SPECIAL)
    for name, x, group in read_hard(hard_path):
        add(name, x, group)

    tmp = out_path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(b"ORVMATH1" + struct.pack("<Q", len(rows)))
        f.writelines(rows)
    os.replace(tmp, out_path)


if __name__ == "__main__":
    main()
