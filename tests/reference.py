"""References for the property tests: numpy.longdouble, the x87 80-bit type on
this platform, and exact readings of the extension's 80-bit values.

An 80-bit component is read exactly: its double rounding, then the remainder
that subtracting that double leaves (exact, since the two are within one
double ulp, and small enough for a double).
"""

import math

import numpy as np
from hypothesis import settings

LD = np.longdouble
assert np.finfo(LD).nmant == 63, "numpy.longdouble is not the x87 80-bit type here"

# Sanitizer builds are slow; hypothesis must not take that for a fault.
checked = settings(deadline=None, max_examples=150)

DOUBLE_MAX = LD(np.finfo(np.float64).max)


def same_double(x, y):
    """Equal as doubles, NaN equal to NaN, and zeros of the same sign."""
    if math.isnan(x) or math.isnan(y):
        return math.isnan(x) and math.isnan(y)
    return x == y and math.copysign(1.0, x) == math.copysign(1.0, y)


def same_values(xs, ys):
    """same_double for each pair."""
    xs, ys = list(xs), list(ys)
    return len(xs) == len(ys) and all(map(same_double, xs, ys))


def fields(t):
    """Every field of a transform by columns, as doubles (through its item access)."""
    return tuple(c for column in t for c in column)


def exact_components(vec):
    rounded = list(vec)
    rest = list(vec - type(vec)(*rounded))
    return [LD(r) + LD(e) for r, e in zip(rounded, rest)]


def readable_exactly(ref):
    return all(r == 0 or LD(2.0**-1000) <= abs(r) < DOUBLE_MAX for r in ref)


def assert_components(vec, ref):
    """vec holds exactly the 80-bit values ref (as doubles, where the exact
    reading does not apply: non-finite, huge or tiny components)."""
    doubles = [float(r) for r in ref]
    assert all(map(same_double, list(vec), doubles)), (vec, doubles)
    if readable_exactly(ref):
        assert exact_components(vec) == ref, (vec, ref)


def assert_double(result, ref):
    assert type(result) is float
    assert same_double(result, float(ref)), (result, ref)


def dot(xs, ys):
    """The products summed left to right."""
    total = xs[0] * ys[0]
    for x, y in zip(xs[1:], ys[1:]):
        total = total + x * y
    return total


def scalar_is_close(a, b, rel_tol, abs_tol):
    if a == b:
        return True
    if not (np.isfinite(a) and np.isfinite(b)):
        return False
    d = abs(a - b)
    return abs(a * rel_tol) >= d or abs(b * rel_tol) >= d or abs(abs_tol) >= d


def wrap(x):
    """x reduced to a signed 64-bit value."""
    return (x + 2**63) % 2**64 - 2**63


def significand(x):
    """The first 8 bytes of x widened to 80 bits (the 64-bit significand), as a signed int."""
    return int.from_bytes(LD(x).tobytes()[:8], "little", signed=True)


def reference_hash(numbers):
    n = len(numbers)
    h = 0
    for i, num in enumerate(numbers):
        shift = (64 // n) * i
        if shift:
            num = wrap(((num << shift) & (2**64 - 1)) | ((num >> (64 - shift)) & (2**64 - 1)))
        h ^= num
    return -2 if h == -1 else h
