"""Vector components: the x, y, z, w properties of the six classes."""

import decimal
import fractions
import math

import numpy as np
import pytest

from vornik import Vec2, Vec2i, Vec3, Vec3i, Vec4, Vec4i

CLASSES = [Vec2, Vec3, Vec4, Vec2i, Vec3i, Vec4i]
FLOAT = [Vec2, Vec3, Vec4]
INTEGER = [Vec2i, Vec3i, Vec4i]
DIM = {Vec2: 2, Vec3: 3, Vec4: 4, Vec2i: 2, Vec3i: 3, Vec4i: 4}
SRC = "src/vornik/_vornik"
PROPERTIES = [(cls, c) for cls in CLASSES for c in "xyzw"[: DIM[cls]]]
ids = [f"{cls.__name__}.{c}" for cls, c in PROPERTIES]


def comps(v):
    return tuple(getattr(v, c) for c in "xyzw"[: DIM[type(v)]])


@pytest.mark.parametrize("cls, name", PROPERTIES, ids=ids)
def test_each_property_reads_and_writes_its_own_field(cls, name):
    v = cls(*range(1, 1 + DIM[cls]))
    index = "xyzw".index(name)
    assert getattr(v, name) == index + 1
    setattr(v, name, -9)
    expected = list(range(1, 1 + DIM[cls]))
    expected[index] = -9
    assert comps(v) == tuple(expected)
    kind = float if cls in FLOAT else int
    assert all(type(c) is kind for c in comps(v))


@pytest.mark.parametrize("cls, missing", [(Vec2, "z"), (Vec2i, "z"), (Vec3, "w"), (Vec3i, "w"), (Vec2, "w")])
def test_no_property_beyond_the_dimension(cls, missing):
    v = cls(1)
    with pytest.raises(AttributeError):
        getattr(v, missing)
    with pytest.raises(AttributeError):
        setattr(v, missing, 1)


@pytest.mark.parametrize(
    "make, expected",
    [
        (lambda: Vec2(1, 0) / 3, 1 / 3),
        (lambda: Vec3(Vec3i(2**62 + 1, 0, 0)), 4.611686018427388e18),
        # rounding to nearest, ties to even
        (lambda: Vec2(Vec2i(2**53 + 1, 0)), 2.0**53),
        (lambda: Vec2(Vec2i(2**53 + 3, 0)), 2.0**53 + 4),
        (lambda: Vec2(Vec2i(-(2**53) - 3, 0)), -(2.0**53) - 4),
        (lambda: Vec2(1, 0) + Vec2(1e-17, 0), 1.0),
        # beyond the double range, and below it
        (lambda: Vec2(1e308, 0) * 10, math.inf),
        (lambda: Vec2(-1e300, 0) * 1e300, -math.inf),
        (lambda: Vec2(1e308, 0) * 10 / 10, 1e308),
        (lambda: Vec2(5e-324, 0) / 2, 0.0),
        (lambda: Vec2(5e-324, 0) * 0.75, 5e-324),
        (lambda: Vec2(1e-300, 0) * 1e-300, 0.0),
    ],
)
def test_float_components_read_rounded_to_double(make, expected):
    x = make().x
    assert type(x) is float
    assert x == expected


def test_a_zero_read_keeps_its_sign():
    assert math.copysign(1, (Vec2(-5e-324, 0) / 2).x) == -1
    assert math.copysign(1, (Vec2(-1e-300, 0) * 1e-300).x) == -1
    assert math.copysign(1, Vec2(-0.0, 0).x) == -1


@pytest.mark.parametrize(
    "value, expected",
    [
        (2.5, 2.5),
        (-0.0, -0.0),
        (True, 1.0),
        (2**53 + 1, 2.0**53),
        (-(2**63) - 1, -(2.0**63)),
        (np.float32(0.1), float(np.float32(0.1))),
        (np.int64(-7), -7.0),
        (decimal.Decimal("0.1"), 0.1),
        (fractions.Fraction(1, 3), 1 / 3),
        (math.inf, math.inf),
        (-math.inf, -math.inf),
    ],
)
@pytest.mark.parametrize("cls, name", [(Vec2, "x"), (Vec3, "z"), (Vec4, "w")])
def test_float_set(cls, name, value, expected):
    v = cls(5)
    setattr(v, name, value)
    got = getattr(v, name)
    assert type(got) is float
    assert got == expected and math.copysign(1, got) == math.copysign(1, expected)


def test_float_set_stores_nan():
    v = Vec3(1)
    v.z = math.nan
    assert math.isnan(v.z)
    assert (v.x, v.y) == (1.0, 1.0)


@pytest.mark.parametrize(
    "value, expected",
    [
        (7, 7),
        (-1, -1),
        (True, 1),
        (7.9, 7),
        (-7.9, -7),
        (-0.5, 0),
        (2**63 - 1, 2**63 - 1),
        (-(2**63), -(2**63)),
        (9.2e18, 9200000000000000000),
        (np.int64(-5), -5),
        (np.float64(3.99), 3),
        (decimal.Decimal("-7.9"), -7),
        (fractions.Fraction(-7, 2), -3),
    ],
)
@pytest.mark.parametrize("cls, name", [(Vec2i, "x"), (Vec3i, "z"), (Vec4i, "w")])
def test_integer_set(cls, name, value, expected):
    v = cls(5)
    setattr(v, name, value)
    got = getattr(v, name)
    assert type(got) is int
    assert got == expected


@pytest.mark.parametrize(
    "cls, value, exc, message",
    [
        (Vec2, "1", TypeError, "must be real number, not str"),
        (Vec2, None, TypeError, "must be real number, not NoneType"),
        (Vec2, 1j, TypeError, "must be real number, not complex"),
        (Vec2, 10**400, OverflowError, "int too large to convert to float"),
        (Vec2i, "7", TypeError, "an integer is required"),
        (Vec2i, None, TypeError, "an integer is required"),
        (Vec2i, 2**63, OverflowError, None),
        (Vec2i, -(2**63) - 1, OverflowError, None),
        (Vec2i, math.inf, OverflowError, "cannot convert float infinity to integer"),
        (Vec2i, math.nan, ValueError, "cannot convert float NaN to integer"),
        (Vec2i, 1e19, OverflowError, None),
    ],
)
@pytest.mark.parametrize("name", ["x", "y"])
def test_failed_set_changes_nothing(cls, name, value, exc, message, entries):
    for big in (cls, {Vec2: Vec4, Vec2i: Vec4i}[cls]):
        v = big(*range(1, 1 + DIM[big]))
        with pytest.raises(exc) as e:
            setattr(v, name, value)
        assert type(e.value) is exc
        if message is not None:
            assert str(e.value) == message
        assert entries(e) == [(f"vornik._vornik.{big.__name__}.{name}.__set__", SRC)]
        assert comps(v) == tuple(range(1, 1 + DIM[big]))


@pytest.mark.parametrize("cls, name", PROPERTIES, ids=ids)
def test_components_cannot_be_deleted(cls, name, entries):
    v = cls(*range(1, 1 + DIM[cls]))
    with pytest.raises(NotImplementedError) as e:
        delattr(v, name)
    assert e.value.args == ("__del__",)
    assert entries(e) == []
    assert comps(v) == tuple(range(1, 1 + DIM[cls]))
