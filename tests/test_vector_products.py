"""Dot and cross products, distances, lengths and the normalized copy of the vector classes."""

import math
import operator

import pytest

from entries import entries
from vornik import Vec2, Vec2i, Vec3, Vec3i, Vec4, Vec4i

INF = float("inf")
NAN = float("nan")
FLOAT_CLASSES = (Vec2, Vec3, Vec4)
INT_CLASSES = (Vec2i, Vec3i, Vec4i)
ALL_CLASSES = FLOAT_CLASSES + INT_CLASSES


def same_float(a, b):
    """Equal as doubles, NaN equal to NaN, the sign of zero counting."""
    assert type(a) is float
    if math.isnan(b):
        return math.isnan(a)
    return a == b and math.copysign(1, a) == math.copysign(1, b)


def components(v):
    return [v[i] for i in range(len(v))]


# ---------------------------------------------------------------------------
# Dot product


@pytest.mark.parametrize(
    "a, b, expected",
    [
        (Vec2(1, 2), Vec2(3, 4), 11.0),
        (Vec3(1, 2, 3), Vec3(4, -5, 6), 12.0),
        (Vec4(1, 2, 3, 4), Vec4(5, 6, 7, 8), 70.0),
        (Vec2i(1, 2), Vec2i(3, 4), 11),
        (Vec3i(1, 2, 3), Vec3i(4, -5, 6), 12),
        (Vec4i(1, 2, 3, 4), Vec4i(5, 6, 7, 8), 70),
    ],
)
def test_dot_product(a, b, expected):
    result = a @ b
    assert type(result) is type(expected)
    assert result == expected


def test_float_dot_sums_left_to_right_in_extended_precision():
    ones = Vec3(1, 1, 1)
    # 1e20 - 1e20 cancels before the 1 is added ...
    assert Vec3(1e20, -1e20, 1) @ ones == 1.0
    # ... while 1e20 + 1 loses the 1 first.
    assert Vec3(1, 1e20, -1e20) @ ones == 0.0
    assert Vec4(1, 1e20, -1e20, 2) @ Vec4(1, 1, 1, 1) == 2.0


def test_float_dot_rounds_to_double_only_once():
    # (1 + 2**-30)**2 - 1 is exact in 80 bits; rounding each product to double first
    # would lose the 2**-60 term.
    a = 1 + 2**-30
    assert Vec2(a, -1) @ Vec2(a, 1) == 2**-29 + 2**-60


@pytest.mark.parametrize(
    "a, b, expected",
    [
        (Vec2i(2**62, 0), Vec2i(2, 0), -(2**63)),
        (Vec2i(2**32, 1), Vec2i(2**32, 1), 1),
        (Vec3i(2**62, 2**62, 5), Vec3i(2, 2, 1), 5),
        (Vec4i(-(2**63), 0, 0, 1), Vec4i(-1, 0, 0, -1), 2**63 - 1),
        (Vec2i(3037000500, 0), Vec2i(3037000500, 0), 3037000500**2 - 2**64),
    ],
)
def test_integer_dot_wraps_modulo_2_64(a, b, expected):
    result = a @ b
    assert type(result) is int
    assert result == expected


def test_dot_with_inf_and_nan_raises_nothing():
    assert Vec2(INF, 1) @ Vec2(1, 1) == INF
    assert math.isnan(Vec2(INF, 0) @ Vec2(0, 1))
    assert math.isnan(Vec2(NAN, 0) @ Vec2(1, 1))


# ---------------------------------------------------------------------------
# Cross product


@pytest.mark.parametrize(
    "a, b, expected",
    [
        (Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)),
        (Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 0, -1)),
        (Vec3(1, 2, 3), Vec3(4, 5, 6), Vec3(-3, 6, -3)),
        (Vec3i(1, 2, 3), Vec3i(4, 5, 6), Vec3i(-3, 6, -3)),
        (Vec3i(2, 3, 4), Vec3i(5, 6, 7), Vec3i(-3, 6, -3)),
        # products and differences wrap modulo 2**64
        (Vec3i(0, 2**62, 0), Vec3i(0, 0, 2), Vec3i(-(2**63), 0, 0)),
        (Vec3i(2**32, 0, 0), Vec3i(0, 2**32, 0), Vec3i(0, 0, 0)),
        (Vec3i(0, 0, -(2**63)), Vec3i(0, 1, 0), Vec3i(-(2**63), 0, 0)),
    ],
)
def test_cross_product(a, b, expected):
    a_before, b_before = components(a), components(b)
    result = a ^ b
    assert type(result) is type(a)
    assert result is not a and result is not b
    assert result == expected
    assert components(a) == a_before and components(b) == b_before


@pytest.mark.parametrize("v", [Vec3(1.5, -2, 7), Vec3i(3, -8, 11)])
def test_cross_with_itself_is_zero(v):
    assert components(v ^ v) == [0, 0, 0]


def test_float_cross_keeps_extended_precision():
    a = 1 + 2**-30
    r = Vec3(a, 0, 0) ^ Vec3(0, a, 0)
    # r.z holds 1 + 2**-29 + 2**-60 unrounded; the subtraction exposes the low term.
    assert (r - Vec3(0, 0, 1)).z == 2**-29 + 2**-60


@pytest.mark.parametrize("cls", [Vec2, Vec4, Vec2i, Vec4i])
def test_only_3d_vectors_have_a_cross_product(cls):
    assert not hasattr(cls, "__xor__")
    with pytest.raises(TypeError, match=r"^unsupported operand type\(s\) for \^: ") as e:
        cls(1) ^ cls(2)
    assert entries(e.value) == []


# ---------------------------------------------------------------------------
# Distances


@pytest.mark.parametrize(
    "a, b, distance, distance_sqr",
    [
        (Vec2(0, 0), Vec2(3, 4), 5.0, 25.0),
        (Vec3(1, 2, 3), Vec3(3, 5, 9), 7.0, 49.0),
        (Vec4(1, 1, 1, 1), Vec4(2, 2, 2, 2), 2.0, 4.0),
        (Vec2i(0, 0), Vec2i(3, 4), 5.0, 25.0),
        (Vec3i(1, 2, 3), Vec3i(3, 5, 9), 7.0, 49.0),
        (Vec4i(1, 1, 1, 1), Vec4i(-1, -1, -1, -1), 4.0, 16.0),
    ],
)
def test_distances(a, b, distance, distance_sqr):
    for result in (a | b, a.distance_to(b), b | a):
        assert type(result) is float
        assert result == distance
    result = a.distance_sqr_to(b)
    assert type(result) is float  # the integer classes too
    assert result == distance_sqr


def test_float_distance_squares_in_extended_precision():
    # The squares of 1e300 and 1e-300 neither overflow nor underflow in 80 bits.
    assert Vec2(1e300, 0).distance_to(Vec2(0, 0)) == 1e300
    assert Vec2(1e300, 0) | Vec2(-1e300, 0) == 2e300
    assert Vec2(1e-300, 0) | Vec2(0, 0) == 1e-300
    assert Vec2(1e300, 0).distance_sqr_to(Vec2(0, 0)) == INF
    assert Vec2(1e-300, 0).distance_sqr_to(Vec2(0, 0)) == 0.0


def test_float_distance_with_inf_and_nan_raises_nothing():
    assert Vec2(INF, 0) | Vec2(0, 0) == INF
    assert math.isnan(Vec2(INF, 0) | Vec2(INF, 0))
    assert math.isnan(Vec2(NAN, 0).distance_sqr_to(Vec2(0, 0)))


def test_integer_distance_wraps_difference_squares_and_sum():
    # the difference 2**63 wraps to -2**63, whose square wraps to 0
    assert Vec2i(2**62, 0) | Vec2i(-(2**62), 0) == 0.0
    assert Vec2i(2**62, 0).distance_sqr_to(Vec2i(-(2**62), 0)) == 0.0
    # the difference -2**64 + 1 wraps to 1
    assert Vec2i(-(2**63), 0) | Vec2i(2**63 - 1, 0) == 1.0
    assert Vec3i(0, 0, -(2**63)).distance_sqr_to(Vec3i(0, 0, 2**63 - 1)) == 1.0
    # each square fits, the sum 2**63 wraps negative
    v = Vec2i(2**31, 2**31)
    assert math.isnan(v.distance_to(Vec2i(0, 0)))
    assert math.isnan(v | Vec2i(0, 0))
    assert v.distance_sqr_to(Vec2i(0, 0)) == -(2.0**63)


def test_integer_distance_sqr_rounds_to_nearest_double():
    n = 2**27 + 1  # n*n = 2**54 + 2**28 + 1 needs more than 53 bits
    result = Vec2i(0, 0).distance_sqr_to(Vec2i(n, 0))
    assert result == float(n * n) == 2.0**54 + 2.0**28


# ---------------------------------------------------------------------------
# Lengths


@pytest.mark.parametrize(
    "v, length, length_sqr",
    [
        (Vec2(3, 4), 5.0, 25.0),
        (Vec3(2, 3, 6), 7.0, 49.0),
        (Vec4(1, 1, 1, 1), 2.0, 4.0),
        (Vec2i(3, 4), 5.0, 25),
        (Vec3i(2, -3, 6), 7.0, 49),
        (Vec4i(1, 1, -1, 1), 2.0, 4),
    ],
)
def test_lengths(v, length, length_sqr):
    assert type(v.length) is float
    assert v.length == length
    assert type(v.length_sqr) is type(length_sqr)
    assert v.length_sqr == length_sqr


def test_float_length_squares_in_extended_precision():
    assert Vec2(1e300, 0).length == 1e300
    assert Vec2(1e-300, 0).length == 1e-300
    assert Vec3(0, -1e300, 0).length == 1e300
    assert Vec2(1e300, 0).length_sqr == INF
    assert Vec2(1e-300, 0).length_sqr == 0.0


@pytest.mark.parametrize(
    "v, length_sqr",
    [
        (Vec2(INF, 0), INF),
        (Vec2(-INF, 1), INF),
        (Vec2(NAN, 0), NAN),
    ],
)
def test_float_length_with_inf_and_nan_raises_nothing(v, length_sqr):
    assert same_float(v.length_sqr, length_sqr)
    assert same_float(v.length, math.sqrt(length_sqr))


def test_integer_length_wraps_each_square_but_sums_without_wrapping():
    v = Vec2i(2**31, 2**31)
    assert v.length == math.sqrt(2.0**63)
    assert v.length_sqr == -(2**63)
    # the square wraps to zero
    assert Vec2i(2**32, 0).length == 0.0
    assert Vec2i(2**32, 0).length_sqr == 0
    # a square that wraps negative
    n = 3037000500  # n*n is just above 2**63 - 1
    assert Vec2i(n, 0).length_sqr == n * n - 2**64
    assert math.isnan(Vec2i(n, 0).length)


def test_integer_length_and_distance_from_zero_differ_for_large_squares():
    n = 3037000499  # n*n fits 63 bits, 2*n*n does not
    v = Vec2i(n, n)
    assert v.length == pytest.approx(math.sqrt(2) * n, rel=1e-15)
    assert v.length_sqr == 2 * n * n - 2**64
    assert math.isnan(v.distance_to(Vec2i(0, 0)))


# ---------------------------------------------------------------------------
# Normalized copy


@pytest.mark.parametrize(
    "v, expected",
    [
        (Vec2(3, 4), Vec2(0.6, 0.8)),
        (Vec3(0, -5, 0), Vec3(0, -1, 0)),
        (Vec4(2, 2, 2, 2), Vec4(0.5, 0.5, 0.5, 0.5)),
    ],
)
def test_normalized(v, expected):
    before = components(v)
    result = v.normalized
    assert type(result) is type(v)
    assert result is not v
    assert result == expected
    assert components(v) == before


def test_normalized_divides_by_an_unrounded_length():
    # The length 1.5e308 * sqrt(2) is beyond the double range; only an 80-bit length works.
    n = Vec2(1.5e308, 1.5e308).normalized
    assert n.x == n.y == pytest.approx(math.sqrt(0.5), rel=1e-15)
    # 1e-300 squared underflows a double but not 80 bits
    assert Vec2(1e-300, 0).normalized == Vec2(1, 0)


@pytest.mark.parametrize(
    "v, expected",
    [
        (Vec2(0, 0), [NAN, NAN]),
        (Vec3(0, 0, 0), [NAN, NAN, NAN]),
        (Vec3(-1, INF, 2), [-0.0, NAN, 0.0]),
        (Vec2(1, -INF), [0.0, NAN]),
        (Vec4(1, 2, NAN, 3), [NAN, NAN, NAN, NAN]),
    ],
)
def test_normalized_of_zero_infinite_and_nan_vectors_raises_nothing(v, expected):
    result = components(v.normalized)
    assert all(same_float(r, e) for r, e in zip(result, expected)), result


@pytest.mark.parametrize("cls", INT_CLASSES)
def test_integer_vectors_have_no_normalized(cls):
    with pytest.raises(AttributeError):
        cls().normalized


@pytest.mark.parametrize("cls", ALL_CLASSES)
@pytest.mark.parametrize("name", ["length", "length_sqr", "normalized"])
def test_metric_properties_are_read_only(cls, name):
    if name == "normalized" and cls in INT_CLASSES:
        return
    v = cls()
    with pytest.raises(AttributeError):
        setattr(v, name, 1)
    with pytest.raises(AttributeError):
        delattr(v, name)


# ---------------------------------------------------------------------------
# Operands (an `other` of the wrong class: the typed-argument table of
# test_conventions.py)


@pytest.mark.parametrize("cls", [Vec2, Vec3i])
def test_non_vector_on_the_left_gets_the_interpreters_error(cls):
    v = cls()
    for left in (2, 2.5, None, (0, 0)):
        for op in (lambda a, b: a @ b, lambda a, b: a | b, lambda a, b: a ^ b):
            with pytest.raises(TypeError, match="unsupported operand type"):
                op(left, v)
    assert cls.__rmatmul__(v, 3) is NotImplemented
    assert cls.__ror__(v, None) is NotImplemented


def test_reflected_slot_wrappers_compute_with_operands_swapped():
    a, b = Vec3i(1, 2, 3), Vec3i(4, 5, 6)
    assert a.__rmatmul__(b) == 32
    assert a.__rxor__(b) == b ^ a
    assert Vec2(0, 0).__ror__(Vec2(3, 4)) == 5.0


@pytest.mark.parametrize(
    "v, op, other, expected",
    [
        (Vec2(1, 2), operator.imatmul, Vec2(3, 4), 11.0),
        (Vec3i(1, 2, 3), operator.imatmul, Vec3i(1, 1, 1), 6),
        (Vec2(0, 0), operator.ior, Vec2(3, 4), 5.0),
        (Vec4i(0, 0, 0, 0), operator.ior, Vec4i(0, 0, 3, 4), 5.0),
        (Vec3i(1, 0, 0), operator.ixor, Vec3i(0, 1, 0), Vec3i(0, 0, 1)),
        (Vec3(1, 0, 0), operator.ixor, Vec3(0, 1, 0), Vec3(0, 0, 1)),
    ],
    ids=["Vec2 @=", "Vec3i @=", "Vec2 |=", "Vec4i |=", "Vec3i ^=", "Vec3 ^="],
)
def test_in_place_forms_rebind_to_the_binary_result(v, op, other, expected):
    # There are no in-place slots for these: `v @= w` binds v to the result of
    # the binary operator, and the former object is left as it was.
    before = components(v)
    result = op(v, other)
    assert type(result) is type(expected) and result == expected
    assert result is not v
    assert components(v) == before


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_docstrings(cls):
    assert cls.__matmul__.__doc__ == "Dot product."
    assert cls.__or__.__doc__ == "The (Euclidean) distance between two vectors."
    assert cls.distance_to.__doc__ == "The (Euclidean) distance between two vectors."
    assert cls.distance_sqr_to.__doc__ == "The squared Euclidean distance between two vectors."
    assert cls.length.__doc__ == "The (Euclidean) length of this vector."
    assert cls.length_sqr.__doc__ == "The squared Euclidean length of this vector."
    if cls in FLOAT_CLASSES:
        assert cls.normalized.__doc__ == "Get a normalized copy of this vector."
    if cls in (Vec3, Vec3i):
        assert cls.__xor__.__doc__ == "Cross product."
