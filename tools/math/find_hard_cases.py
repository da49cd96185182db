#!/usr/bin/env python3
"""Searches for hard cases of sin, cos and atan with mpmath: doubles whose
exact result lies very close to a midpoint between two doubles, where a
correctly rounded function needs its most precise path, and the doubles that
come closest to a multiple of pi/2, where the reduction cancels most.

    tools/math/find_hard_cases.py > tests/base/data/exact_math_hard_cases.txt

Three searches (two to four minutes on six processes):
  * near zero, sin x = x - x^3/6 + ..., atan x = x - x^3/3 + ... and
    cos x = 1 - x^2/2 + ... change so slowly from one double to the next that
    solving f(x) = midpoint with Newton's method and taking the nearest
    double gives results within 2^-90 or closer of a midpoint;
  * elsewhere, over the ranges the show uses, runs of 2048 consecutive
    doubles where f is a cubic in the step to far better than 2^-60 of a
    result's spacing: the steps whose cubic lands near a midpoint are
    checked with mpmath;
  * for every binary exponent, the double m 2^e (m < 2^53) nearest a
    multiple of pi/2, from the continued fraction of 2^e 2/pi.
"""
from fractions import Fraction
import math
import multiprocessing
import os
import random
import sys

import mpmath
from mpmath import mpf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import reference  # noqa: E402

MIN_HARDNESS = 22  # bits past the 53rd


def spacing(y):
    """The spacing of doubles at |y| (y not a power of two's lower side)."""
    return math.ulp(y)


# ---- near zero ------------------------------------------------------------

def tiny_family(name, seed, per_binade=6):
    """sin and atan: f(x) = x - g(x), g ~ x^3/c; cos: 1 - f(x) = g(x) ~ x^2/2."""
    rng = random.Random(seed)
    mpmath.mp.prec = 300
    f = {"sin": mpmath.sin, "atan": mpmath.atan, "cos": mpmath.cos}[name]
    out = []
    for e in range(-27, -12):
        lo, hi = mpf(2) ** e, mpf(2) ** (e + 1)
        if name == "cos":
            step = mpf(2) ** -53              # doubles just below 1
            g = lambda x: (1 - f(x)) / step
        else:
            step = mpf(2) ** (e - 52)         # doubles in [2^e, 2^(e+1))
            g = lambda x: (x - f(x)) / step
        g_lo, g_hi = g(lo), g(hi)
        targets = []
        first, last = int(mpmath.floor(g_lo - 0.5)) + 1, int(mpmath.floor(g_hi - 0.5))
        if last < first:
            continue
        for _ in range(per_binade):
            targets.append(rng.randint(first, last) + mpf(0.5))
        for t in sorted(set(targets)):
            try:
                root = mpmath.findroot(lambda x: g(x) - t, (lo, hi), solver="anderson")
            except (ValueError, ZeroDivisionError):
                continue
            x = float(root)
            for cand in (math.nextafter(x, -1), x, math.nextafter(x, 1)):
                if 2.0 ** e <= cand < 2.0 ** (e + 1):
                    out.append((name, cand))
    return out


# ---- runs of consecutive doubles ------------------------------------------

RUN = 2048
SCALE = 1 << 64


def derivatives(name, x0, u):
    """f(x0 + i u) = c0 + c1 i + c2 i^2 + c3 i^3 + (tiny), as mpf."""
    x = mpf(x0)
    if name == "sin":
        d = [mpmath.sin(x), mpmath.cos(x), -mpmath.sin(x), -mpmath.cos(x)]
    elif name == "cos":
        d = [mpmath.cos(x), -mpmath.sin(x), -mpmath.cos(x), mpmath.sin(x)]
    else:
        d = [mpmath.atan(x), 1 / (1 + x * x), -2 * x / (1 + x * x) ** 2, (6 * x * x - 2) / (1 + x * x) ** 3 / 1]
    return [d[0], d[1] * u, d[2] * u ** 2 / 2, d[3] * u ** 3 / 6]


def run_search(args):
    name, lo, hi, runs, seed = args
    rng = random.Random(seed)
    mpmath.mp.prec = 200
    found = []
    for _ in range(runs):
        x0 = rng.uniform(lo, hi) * rng.choice((1, -1)) if lo >= 0 else rng.uniform(lo, hi)
        if x0 == 0:
            continue
        u = math.ulp(x0)
        if math.ulp(x0 + RUN * u) != u or math.ulp(x0 - RUN * u) != u:
            continue  # the run crosses a binade of x
        c = derivatives(name, x0, u)
        y_lo = float(c[0] - RUN * abs(c[1])) if c[1] else float(c[0])
        y_hi = float(c[0] + RUN * abs(c[1]))
        U = spacing(float(c[0]))
        if spacing(y_lo) != U or spacing(y_hi) != U or y_lo * y_hi <= 0:
            continue  # the results cross a binade
        # Midpoints lie at (n + 1/2) U: want frac(f / U) near 1/2.
        k = [int(mpmath.nint(v / U * SCALE)) for v in c]
        a0 = k[0] % SCALE
        half = SCALE // 2
        for i in range(-RUN, RUN + 1):
            v = (a0 + i * (k[1] + i * (k[2] + i * k[3]))) % SCALE
            if abs(v - half) < SCALE >> MIN_HARDNESS - 2:
                x = x0 + i * u
                if reference.hardness(name, x) >= MIN_HARDNESS:
                    found.append((name, x))
    return found


# ---- nearest multiples of pi/2 --------------------------------------------

def nearest_multiples(exponents):
    """For each e, the m < 2^53 whose m 2^e is nearest a multiple of pi/2:
    the last convergent denominator of frac(2^e 2/pi) below 2^53."""
    mpmath.mp.prec = 1300 + 200
    two_over_pi = 2 / mpmath.pi
    out = []
    for e in exponents:
        theta = mpmath.frac(mpmath.ldexp(two_over_pi, e))
        # Continued fraction of theta with exact rational arithmetic on a
        # 1400-bit truncation (enough for denominators up to 2^53).
        t = Fraction(int(mpmath.floor(mpmath.ldexp(theta, 1400))), 1 << 1400)
        p0, q0, p1, q1 = 0, 1, 1, 0
        best = None
        while t and q1 < (1 << 53):
            a = t.numerator // t.denominator
            p0, q0, p1, q1 = p1, q1, a * p1 + p0, a * q1 + q0
            if 0 < q1 < (1 << 53):
                best = q1
            t = t - a
            if t == 0:
                break
            t = 1 / t
        if best:
            x = math.ldexp(best, e)
            if math.isfinite(x) and x > 0.78:
                out += [("sin", x), ("cos", x), ("sin", -x), ("cos", -x)]
    return out


def main():
    jobs = []
    seed = 1
    # About one run in 500 holds a result within 2^-22 of its spacing from a midpoint.
    ranges = [
        ("sin", 0, 2 * math.pi, 80000), ("cos", 0, 2 * math.pi, 80000),
        ("sin", -10, 10, 30000), ("cos", -10, 10, 30000),
        ("atan", 0, 1, 30000), ("atan", 1, 40, 30000), ("atan", 40, 1e6, 30000), ("atan", 1e-6, 1e-2, 30000),
    ]
    for name, lo, hi, runs in ranges:
        for part in range(runs // 500):
            jobs.append((name, lo, hi, 500, seed))
            seed += 1
    with multiprocessing.Pool(6) as pool:
        tiny = pool.starmap(tiny_family, [("sin", 11), ("atan", 12), ("cos", 13)])
        multiples = pool.map(nearest_multiples, [range(s, 972, 6) for s in range(-52, -46)])
        runs = pool.map(run_search, jobs)
    cases = [c for part in tiny + multiples + runs for c in part]
    seen = set()
    print("# Hard cases of Sin, Cos and Atan, from tools/math/find_hard_cases.py; the")
    print("# expected results are worked out when the test table is made.")
    print("# function, argument, and how many bits past the 53rd the exact result")
    print("# stays near a midpoint (low for the nearest multiples of pi/2).")
    for name, x in cases:
        key = (name, x)
        if key in seen:
            continue
        seen.add(key)
        h = reference.hardness(name, x)
        print("%s %s %.1f" % (name, x.hex(), h))


if __name__ == "__main__":
    main()
