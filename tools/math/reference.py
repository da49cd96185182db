"""Correctly rounded sin, cos and atan of doubles, from mpmath.

mpmath evaluates at p bits within a few units of the last place; a result is
taken when the whole interval of relative width 2^-(p-8) around it rounds to
one double, and the precision grows until it does (Ziv's strategy, as in the
C++ code, with an independent evaluator). Works on the raw mpf tuples of
mpmath.libmp for speed.
"""
from fractions import Fraction
import math

from mpmath.libmp import (from_float, mpf_abs, mpf_add, mpf_atan, mpf_cos, mpf_shift, mpf_sin, mpf_sub,
                          round_nearest, to_float)

FUNCTIONS = {"sin": mpf_sin, "cos": mpf_cos, "atan": mpf_atan}
PRECISIONS = (128, 320, 1000, 4000)
TINY = from_float(2.0 ** -1000)


def rn(v):
    """An mpf tuple rounded to the nearest double, ties to even."""
    sign, man, exp, _ = v
    if man and mpf_abs(v) < TINY:
        # Past the normal range: CPython's int division rounds correctly.
        f = Fraction(man) * Fraction(2) ** exp
        return float(-f if sign else f)
    return to_float(v, rnd=round_nearest)


def exact(name, x, prec):
    """f(x) as an mpf tuple within a few ulps at prec bits."""
    return FUNCTIONS[name](from_float(x), prec, round_nearest)


def correctly_rounded(name, x):
    """(RN(f(x)), RN(f(x) - RN(f(x)))) for finite x: together about 106 bits
    of f(x)."""
    if x == 0 and name != "cos":
        return x, 0.0
    for prec in PRECISIONS:
        y = exact(name, x, prec)
        margin = mpf_shift(mpf_abs(y), 8 - prec)
        d = rn(mpf_sub(y, margin))
        if d == rn(mpf_add(y, margin)):
            return d, rn(mpf_sub(y, from_float(d)))
    raise ArithmeticError("%s(%r) undecided at %d bits" % (name, x, PRECISIONS[-1]))


def hardness(name, x):
    """How far past the 53rd bit f(x) stays near a rounding boundary:
    -log2(distance to the nearest midpoint / spacing of doubles)."""
    y = exact(name, x, 600)
    d = rn(y)
    best = None
    for t in (-math.inf, math.inf):
        n = math.nextafter(d, t)
        mid = mpf_shift(mpf_add(from_float(d), from_float(n)), -1)
        dist = mpf_abs(mpf_sub(y, mid))
        spacing = mpf_abs(mpf_sub(from_float(n), from_float(d)))
        if not dist[1]:
            return math.inf
        h = -(math.log2(dist[1]) + dist[2] - math.log2(spacing[1]) - spacing[2])
        best = h if best is None else max(best, h)
    return best
