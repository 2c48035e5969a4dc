"""Vector components: the x, y, z, w properties of the six classes."""

import decimal
import fractions
import math
import warnings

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


@pytest.mark.parametrize("cls", CLASSES)
def test_properties_up_to_the_dimension_without_docstrings(cls):
    for name in "xyzw"[: DIM[cls]]:
        assert cls.__dict__[name].__doc__ is None
    v = cls(1)
    for missing in "xyzw"[DIM[cls] :]:
        assert missing not in cls.__dict__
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


def make(name, bases=(object,), **methods):
    return type(name, bases, methods)


# Objects that convert themselves, or refuse to.
IntOnly = make("IntOnly", __int__=lambda self: 42)
IndexOnly = make("IndexOnly", __index__=lambda self: 42)
IntAndIndex = make("IntAndIndex", __int__=lambda self: 7, __index__=lambda self: 8)
FloatAndIndex = make("FloatAndIndex", __float__=lambda self: 7.5, __index__=lambda self: 8)
TruncOnly = make("TruncOnly", __trunc__=lambda self: 42)
IntMinusOne = make("IntMinusOne", __int__=lambda self: -1)
IntHuge = make("IntHuge", __int__=lambda self: 2**64)
IntStr = make("IntStr", __int__=lambda self: "7")
IntFloat = make("IntFloat", __int__=lambda self: 7.0)
IntBool = make("IntBool", __int__=lambda self: True)
IntSubclass = make("IntSubclass", (int,), __int__=lambda self: 99, __index__=lambda self: 99)
FloatOnly = make("FloatOnly", __float__=lambda self: 2.5)
FloatMinusOne = make("FloatMinusOne", __float__=lambda self: -1.0)
FloatStr = make("FloatStr", __float__=lambda self: "2.5")
IndexHuge = make("IndexHuge", __index__=lambda self: 10**400)
FloatOverridden = make("FloatOverridden", (float,), __float__=lambda self: 99.0)
IntWithFloat = make("IntWithFloat", (int,), __float__=lambda self: 7.5)

FLOAT_PROPERTIES = [p for p in PROPERTIES if p[0] in FLOAT]
INTEGER_PROPERTIES = [p for p in PROPERTIES if p[0] in INTEGER]


@pytest.mark.parametrize(
    "value, expected",
    [
        (2.5, 2.5),
        (-0.0, -0.0),
        (True, 1.0),
        (2**53 + 1, 2.0**53),
        (-(2**63) - 1, -(2.0**63)),
        (2**1024 - 2**970 - 1, 1.7976931348623157e308),
        (np.float32(0.1), float(np.float32(0.1))),
        (np.int64(-7), -7.0),
        (decimal.Decimal("0.1"), 0.1),
        (fractions.Fraction(1, 3), 1 / 3),
        (math.inf, math.inf),
        (-math.inf, -math.inf),
        # through the object's own __float__, else its __index__
        (FloatOnly(), 2.5),
        (IndexOnly(), 42.0),
        (FloatAndIndex(), 7.5),
        (FloatMinusOne(), -1.0),
        (IntWithFloat(1), 7.5),
        # a float subclass by its value
        (FloatOverridden(0.25), 0.25),
    ],
)
@pytest.mark.parametrize("cls, name", [(Vec2, "x"), (Vec2, "y"), (Vec3, "z"), (Vec4, "w")])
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
        (False, 0),
        (7.9, 7),
        (-7.9, -7),
        (-2.5, -2),
        (-0.5, 0),
        (2.0**62, 2**62),
        (2**63 - 1, 2**63 - 1),
        (-(2**63), -(2**63)),
        (9.2e18, 9200000000000000000),
        (np.int64(-5), -5),
        (np.float64(3.99), 3),
        (decimal.Decimal("-7.9"), -7),
        (fractions.Fraction(-7, 2), -3),
        # through the object's own __int__, never its __index__
        (IntOnly(), 42),
        (IntAndIndex(), 7),
        (IntMinusOne(), -1),
        # an int subclass by its value
        (IntSubclass(5), 5),
    ],
)
@pytest.mark.parametrize("cls, name", [(Vec2i, "x"), (Vec3i, "z"), (Vec4i, "w")])
def test_integer_set(cls, name, value, expected):
    v = cls(5)
    setattr(v, name, value)
    got = getattr(v, name)
    assert type(got) is int
    assert got == expected


def failed_set_changes_nothing(cls, name, value, exc, message, entries):
    v = cls(*range(1, 1 + DIM[cls]))
    with pytest.raises(exc) as e:
        setattr(v, name, value)
    assert type(e.value) is exc
    assert e.value.args == (message,)
    assert entries(e) == [(f"vornik._vornik.{cls.__name__}.{name}.__set__", SRC)]
    assert comps(v) == tuple(range(1, 1 + DIM[cls]))


@pytest.mark.parametrize(
    "value, exc, message",
    [
        ("1", TypeError, "must be real number, not str"),
        (None, TypeError, "must be real number, not NoneType"),
        (1j, TypeError, "must be real number, not complex"),
        (IntOnly(), TypeError, "must be real number, not IntOnly"),
        (FloatStr(), TypeError, "FloatStr.__float__ returned non-float (type str)"),
        (10**400, OverflowError, "int too large to convert to float"),
        (2**1024, OverflowError, "int too large to convert to float"),
        (IndexHuge(), OverflowError, "int too large to convert to float"),
    ],
)
@pytest.mark.parametrize("cls, name", FLOAT_PROPERTIES, ids=lambda p: getattr(p, "__name__", p))
def test_failed_float_set_changes_nothing(cls, name, value, exc, message, entries):
    failed_set_changes_nothing(cls, name, value, exc, message, entries)


TOO_LARGE = "Python int too large to convert to C long"


@pytest.mark.parametrize(
    "value, exc, message",
    [
        ("7", TypeError, "an integer is required"),
        (b"7", TypeError, "an integer is required"),
        (None, TypeError, "an integer is required"),
        (slice(1), TypeError, "an integer is required"),
        (1j, TypeError, "an integer is required"),
        (IndexOnly(), TypeError, "an integer is required"),
        (TruncOnly(), TypeError, "an integer is required"),
        (IntStr(), TypeError, "__int__ returned non-int (type str)"),
        (IntFloat(), TypeError, "__int__ returned non-int (type float)"),
        (2**63, OverflowError, TOO_LARGE),
        (-(2**63) - 1, OverflowError, TOO_LARGE),
        (IntHuge(), OverflowError, TOO_LARGE),
        (1e19, OverflowError, TOO_LARGE),
        (math.inf, OverflowError, "cannot convert float infinity to integer"),
        (-math.inf, OverflowError, "cannot convert float infinity to integer"),
        (math.nan, ValueError, "cannot convert float NaN to integer"),
    ],
)
@pytest.mark.parametrize("cls, name", INTEGER_PROPERTIES, ids=lambda p: getattr(p, "__name__", p))
def test_failed_integer_set_changes_nothing(cls, name, value, exc, message, entries):
    failed_set_changes_nothing(cls, name, value, exc, message, entries)


DEPRECATION = (
    "__int__ returned non-int (type bool).  The ability to return an instance of a strict subclass "
    "of int is deprecated, and may be removed in a future version of Python."
)


def test_int_subclass_from_int_draws_a_deprecation_warning(entries):
    v = Vec4i(3)
    with pytest.warns(DeprecationWarning) as record:
        v.z = IntBool()
    assert [str(w.message) for w in record] == [DEPRECATION]
    assert v.z == 1
    v.z = 3
    with warnings.catch_warnings():
        warnings.simplefilter("error", DeprecationWarning)
        with pytest.raises(DeprecationWarning) as e:
            v.z = IntBool()
    assert e.value.args == (DEPRECATION,)
    assert entries(e) == [("vornik._vornik.Vec4i.z.__set__", SRC)]
    assert v.z == 3


@pytest.mark.parametrize("cls, name", PROPERTIES, ids=ids)
def test_components_cannot_be_deleted(cls, name, entries):
    v = cls(*range(1, 1 + DIM[cls]))
    with pytest.raises(NotImplementedError) as e:
        delattr(v, name)
    assert e.value.args == ("__del__",)
    assert entries(e) == []
    assert comps(v) == tuple(range(1, 1 + DIM[cls]))
