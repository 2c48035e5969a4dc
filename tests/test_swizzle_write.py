"""Assigning to swizzles: a permutation of all components takes a vector of
the receiver's own class and stores its components at the named places;
every other value, and every deletion, is refused and changes nothing."""

import ctypes
import math
import struct

import pytest

import swizzle_rule as rule
from vornik import Vec2, Vec2i, Vec3, Vec3i, Vec4, Vec4i

CLASSES = rule.CLASSES
FLOAT = rule.FLOAT
DIM = rule.DIM
SETTERS = [(cls, name) for cls in CLASSES for name in rule.writable(cls)]
RECEIVER = {**{cls: (1.5, -2.5, 3.5, -4.5) for cls in FLOAT}, **{cls: (1, -2, 3, -4) for cls in rule.INTEGER}}
VALUE = {**{cls: (0.25, 1e300, -0.0, 7.0) for cls in FLOAT}, **{cls: (-(2**63), 2**63 - 1, 9, -9) for cls in rule.INTEGER}}


def setter_id(value):
    return value.__name__ if isinstance(value, type) else value


def comps(v):
    return tuple(getattr(v, c) for c in rule.components(type(v)))


def receiver(cls):
    return cls(*RECEIVER[cls][: DIM[cls]])


def value(cls):
    return cls(*VALUE[cls][: DIM[cls]])


def placed(name, values):
    """The receiver's components after `name` = a vector with `values`."""
    out = [None] * len(name)
    for i, letter in enumerate(name):
        out["xyzw".index(letter)] = values[i]
    return tuple(out)


@pytest.mark.parametrize("cls, name", SETTERS, ids=setter_id)
def test_assignment_stores_the_value_at_the_named_components(cls, name):
    v, w = receiver(cls), value(cls)
    setattr(v, name, w)
    assert comps(v) == placed(name, comps(w))
    assert comps(getattr(v, name)) == comps(w)
    assert comps(w) == VALUE[cls][: DIM[cls]]
    w.x = 5  # the two vectors stay apart
    assert comps(v) == placed(name, VALUE[cls][: DIM[cls]])


@pytest.mark.parametrize("cls, name", SETTERS, ids=setter_id)
def test_assigning_a_vector_to_a_swizzle_of_itself_rearranges_it(cls, name):
    v = receiver(cls)
    setattr(v, name, v)
    assert comps(v) == placed(name, RECEIVER[cls][: DIM[cls]])


@pytest.mark.parametrize(
    "before, name, after",
    [
        (Vec2(1, 2), "yx", (2, 1)),
        (Vec2(1, 2), "xy", (1, 2)),
        (Vec3(1, 2, 3), "zxy", (2, 3, 1)),
        (Vec3(1, 2, 3), "yzx", (3, 1, 2)),
        (Vec4(1, 2, 3, 4), "wzyx", (4, 3, 2, 1)),
        (Vec4(1, 2, 3, 4), "xyzw", (1, 2, 3, 4)),
        (Vec2i(1, 2), "yx", (2, 1)),
        (Vec3i(1, 2, 3), "zxy", (2, 3, 1)),
        (Vec4i(1, 2, 3, 4), "yzwx", (4, 1, 2, 3)),
    ],
    ids=setter_id,
)
def test_self_assignment_examples(before, name, after):
    setattr(before, name, before)
    assert comps(before) == after


@pytest.mark.parametrize(
    "make, name, other, after, read_back",
    [
        (Vec2, "yx", (3, 4), (4, 3), (3, 4)),
        (Vec2, "xy", (3, 4), (3, 4), (3, 4)),
        (Vec3i, "zxy", (7, 8, 9), (8, 9, 7), (7, 8, 9)),
        (Vec3, "zxy", (7, 8, 9), (8, 9, 7), (7, 8, 9)),
    ],
    ids=setter_id,
)
def test_assignment_examples(make, name, other, after, read_back):
    v = make(*range(1, 1 + DIM[make]))
    setattr(v, name, make(*other))
    assert comps(v) == after
    assert comps(getattr(v, name)) == read_back


@pytest.mark.parametrize("cls", [Vec2, Vec2i], ids=setter_id)
def test_a_read_swizzle_is_a_new_vector_to_assign(cls):
    v = cls(1, 2)
    v.xy = v.yx
    assert comps(v) == (2, 1)
    v.yx = v.yx
    assert comps(v) == (2, 1)


def extended(significand, exponent):
    return struct.pack("<QH", significand, exponent)


@pytest.mark.parametrize("name", rule.writable(Vec4))
def test_assignment_moves_all_80_bits(name):
    patterns = (
        extended((1 << 63) | 1, 0xFFFF),  # signalling NaN
        extended((3 << 62) | 0xBEEF, 0x7FFF),  # NaN with a payload
        extended(0, 0x8000),  # -0.0
        extended(0xAAAAAAAAAAAAAAAB, 0x3FFD),  # more digits than a double holds
    )
    w, v = Vec4(), Vec4()
    for i, pattern in enumerate(patterns):
        ctypes.memmove(id(w) + 32 + 16 * i, pattern, 10)
    setattr(v, name, w)
    stored = tuple(ctypes.string_at(id(v) + 32 + 16 * i, 10) for i in range(4))
    assert stored == placed(name, patterns)
    assert tuple(ctypes.string_at(id(w) + 32 + 16 * i, 10) for i in range(4)) == patterns


def wrong_values(cls):
    """Vectors of every other class (the other kind, other dimensions) and other objects."""
    others = [c for c in CLASSES if c is not cls]
    return [c(1) for c in others] + [None, 5, 1.0, True, (1, 2), [1, 2, 3, 4], "xy", object()]


@pytest.mark.parametrize("cls, name", SETTERS, ids=setter_id)
def test_other_values_are_refused(cls, name, entries):
    v = receiver(cls)
    for wrong in wrong_values(cls):
        with pytest.raises(TypeError) as e:
            setattr(v, name, wrong)
        got = f"vornik._vornik.{type(wrong).__name__}" if type(wrong) in CLASSES else type(wrong).__name__
        assert str(e.value) == f"Argument 'vec' has incorrect type (expected vornik._vornik.{cls.__name__}, got {got})"
        assert entries(e) == []
        assert comps(v) == RECEIVER[cls][: DIM[cls]]


@pytest.mark.parametrize("cls, name", SETTERS, ids=setter_id)
def test_deletion_is_refused(cls, name, entries):
    v = receiver(cls)
    with pytest.raises(NotImplementedError) as e:
        delattr(v, name)
    assert e.value.args == ("__del__",)
    assert entries(e) == []
    assert comps(v) == RECEIVER[cls][: DIM[cls]]


def test_nan_components_are_assigned_too():
    v = Vec2(1, 2)
    v.yx = Vec2(math.nan, -math.inf)
    assert v.x == -math.inf and math.isnan(v.y)
