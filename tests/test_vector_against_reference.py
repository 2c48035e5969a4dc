"""Vector arithmetic, products and metrics against independent references, on
values drawn by hypothesis.

Float vectors are checked against numpy.longdouble, the x87 80-bit type on
this platform, with every sum taken left to right as the vector operations
take it. An 80-bit component is read exactly: its double rounding, then the
remainder that subtracting that double leaves (exact, since the two are
within one double ulp, and small enough for a double). Integer vectors are
checked against Python ints reduced modulo 2**64.
"""

import operator

import numpy as np
import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

from reference import (
    LD,
    assert_components,
    assert_double,
    checked,
    dot,
    reference_hash,
    same_double,
    scalar_is_close,
    significand,
    wrap,
)
from vornik import Vec2, Vec2i, Vec3, Vec3i, Vec4, Vec4i

FLOAT_CLASSES = [Vec2, Vec3, Vec4]
INT_CLASSES = [Vec2i, Vec3i, Vec4i]
DIM = {Vec2: 2, Vec3: 3, Vec4: 4, Vec2i: 2, Vec3i: 3, Vec4i: 4}
FLOAT_OF = {Vec2i: Vec2, Vec3i: Vec3, Vec4i: Vec4}
INT_OF = {v: k for k, v in FLOAT_OF.items()}

OPS = [operator.add, operator.sub, operator.mul, operator.truediv]
IN_PLACE = {
    operator.add: operator.iadd,
    operator.sub: operator.isub,
    operator.mul: operator.imul,
    operator.truediv: operator.itruediv,
}

@pytest.fixture(autouse=True, scope="module")
def quiet_numpy():
    # Division by zero, overflow and NaN are values here, not faults.
    with np.errstate(all="ignore"):
        yield


# --- values ------------------------------------------------------------------

doubles = st.one_of(
    st.floats(min_value=-1e300, max_value=1e300),
    st.floats(),  # infinities, NaN, subnormals, the extremes
    st.sampled_from([0.0, -0.0, 1.0, -1.0, 0.1, 1e16, 1e300, 1e-300, 2.0**-1022, 2.0**63]),
    st.integers(-(2**70), 2**70).map(float),
)
# Scalars of float vectors: floats, and ints, which pass through double.
float_scalars = st.one_of(doubles, st.integers(-(2**80), 2**80), st.booleans())

INT64_MIN, INT64_MAX = -(2**63), 2**63 - 1
int64s = st.one_of(
    st.integers(INT64_MIN, INT64_MAX),
    st.integers(-20, 20),
    st.sampled_from([INT64_MIN, INT64_MAX, INT64_MIN + 1, 2**31, 2**32, -(2**32), 3037000500]),
)


def as_ld(x):
    """A scalar as a float vector receives it: through double."""
    return LD(float(x))


@st.composite
def cancelling(draw, n):
    """Components of which two cancel and the others are small, in any order:
    in sums of them the order of the terms decides what is left."""
    big = draw(st.floats(min_value=1e18, max_value=1e30))
    small = draw(st.lists(st.floats(min_value=-100, max_value=100), min_size=n - 2, max_size=n - 2))
    return draw(st.permutations([big, -big] + small))


@st.composite
def float_vectors(draw, cls):
    """A float vector and the 80-bit reference of its components. Half of them
    come out of one arithmetic step, so that they carry more than double
    precision."""
    n = DIM[cls]
    values = draw(st.one_of(st.lists(doubles, min_size=n, max_size=n), cancelling(n)))
    vec, ref = cls(*values), [LD(v) for v in values]
    if draw(st.booleans()):
        op, s = draw(st.sampled_from(OPS)), draw(float_scalars)
        vec, ref = op(vec, s), [op(r, as_ld(s)) for r in ref]
    return vec, ref


@st.composite
def int_vectors(draw, cls):
    values = draw(st.lists(int64s, min_size=DIM[cls], max_size=DIM[cls]))
    return cls(*values), values


def int_apply(op, a, b):
    if op is operator.truediv:
        quotient = abs(a) // abs(b)
        return wrap(quotient if (a < 0) == (b < 0) else -quotient)
    return wrap(op(a, b))


# --- comparing with the reference -------------------------------------------------

# --- float vectors -----------------------------------------------------------------


@checked
@given(st.data(), st.sampled_from(FLOAT_CLASSES))
def test_float_vectors_hold_their_reference(data, cls):
    vec, ref = data.draw(float_vectors(cls))
    assert_components(vec, ref)
    assert_components(+vec, ref)
    assert_components(-vec, [-r for r in ref])


@checked
@given(st.data(), st.sampled_from(FLOAT_CLASSES), st.sampled_from(OPS))
def test_float_arithmetic(data, cls, op):
    a, ra = data.draw(float_vectors(cls))
    b, rb = data.draw(float_vectors(cls))
    s = data.draw(float_scalars)
    assert_components(op(a, b), [op(x, y) for x, y in zip(ra, rb)])
    assert_components(op(a, s), [op(x, as_ld(s)) for x in ra])

    target = +a
    result = IN_PLACE[op](target, b)
    assert result is target
    assert_components(target, [op(x, y) for x, y in zip(ra, rb)])
    target = +a
    assert IN_PLACE[op](target, s) is target
    assert_components(target, [op(x, as_ld(s)) for x in ra])
    assert_components(a, ra)  # operands unchanged


@checked
@given(st.data(), st.sampled_from(FLOAT_CLASSES))
def test_float_products_and_metrics(data, cls):
    a, ra = data.draw(float_vectors(cls))
    # Against a vector of equal components, the terms of a dot product are a's
    # own components (times one factor), so they cancel as a's do.
    uniform = st.sampled_from([1.0, 3.0, -0.5]).map(lambda c: (cls(c), [LD(c)] * DIM[cls]))
    b, rb = data.draw(float_vectors(cls) | uniform)
    diff = [x - y for x, y in zip(ra, rb)]

    assert_double(a @ b, dot(ra, rb))
    assert_double(a.length_sqr, dot(ra, ra))
    assert_double(a.length, np.sqrt(dot(ra, ra)))
    assert_double(a.distance_sqr_to(b), dot(diff, diff))
    assert_double(a.distance_to(b), np.sqrt(dot(diff, diff)))
    assert_double(a | b, np.sqrt(dot(diff, diff)))
    length = np.sqrt(dot(ra, ra))
    assert_components(a.normalized, [x / length for x in ra])
    if cls is Vec3:
        (ax, ay, az), (bx, by, bz) = ra, rb
        assert_components(a ^ b, [ay * bz - az * by, az * bx - ax * bz, ax * by - ay * bx])


@checked
@given(st.data(), st.sampled_from(FLOAT_CLASSES), doubles, doubles)
def test_float_comparison_and_truth(data, cls, rel_tol, abs_tol):
    a, ra = data.draw(float_vectors(cls))
    b, rb = data.draw(st.one_of(float_vectors(cls), st.just((+a, ra)), st.just((cls(*a), [LD(x) for x in a]))))
    equal = all(float(x) == float(y) for x, y in zip(ra, rb))
    assert (a == b) is equal
    assert (a != b) is not equal
    assert bool(a) is all(x == 0 for x in ra)
    tolerances = [LD(rel_tol), LD(abs_tol)]
    assert a.is_close(b, rel_tol, abs_tol) is all(scalar_is_close(x, y, *tolerances) for x, y in zip(ra, rb))
    defaults = [LD(1e-09), LD(1e-15)]
    assert a.is_close(b) is all(scalar_is_close(x, y, *defaults) for x, y in zip(ra, rb))


@checked
@given(st.data(), st.sampled_from(FLOAT_CLASSES))
def test_equal_float_vectors_hash_alike(data, cls):
    a, ra = data.draw(float_vectors(cls))
    # Vectors equal to a (its double rounding, a copy, zeros of the other
    # sign) or, by chance, not.
    b = data.draw(
        st.sampled_from(
            [cls(*a), +a, a + 0.0, cls(*[0.0 if x == 0 else x for x in a]), cls(*[-x if x == 0 else x for x in a])]
        )
        | float_vectors(cls).map(lambda pair: pair[0])
    )
    if a == b:
        assert hash(a) == hash(b)
    assert hash(a) == reference_hash([significand(x) for x in a])


@checked
@given(st.data(), st.sampled_from(FLOAT_CLASSES))
def test_float_text_and_readings(data, cls):
    vec, ref = data.draw(float_vectors(cls))
    doubles = [float(r) for r in ref]
    assert repr(vec) == f"{cls.__name__}({', '.join(map(repr, doubles))})"
    assert str(vec) == repr(vec)
    for readings in (list(vec), [vec[i] for i in range(len(vec))], [getattr(vec, c) for c in "xyzw"[: len(vec)]]):
        assert all(map(same_double, readings, doubles))


@checked
@given(st.data(), st.sampled_from(FLOAT_CLASSES))
def test_float_to_int_vector(data, cls):
    vec, ref = data.draw(float_vectors(cls))
    # The first component that no int64 holds decides the error.
    for r in ref:
        if np.isnan(r):
            error, message = ValueError, "cannot convert float NaN to integer"
        elif np.isinf(r):
            error, message = OverflowError, "cannot convert float infinity to integer"
        elif not INT64_MIN <= int(r) <= INT64_MAX:
            error, message = OverflowError, None
        else:
            continue
        with pytest.raises(error, match=message):
            INT_OF[cls](vec)
        break
    else:
        assert list(INT_OF[cls](vec)) == [int(r) for r in ref]


# --- integer vectors -------------------------------------------------------------


@checked
@given(st.data(), st.sampled_from(INT_CLASSES), st.sampled_from(OPS))
def test_int_arithmetic(data, cls, op):
    a, ra = data.draw(int_vectors(cls))
    b, rb = data.draw(int_vectors(cls))
    s = data.draw(int64s)
    for operand, values in ((b, rb), (s, [s] * len(ra))):
        if op is operator.truediv and 0 in values:
            with pytest.raises(ZeroDivisionError, match="integer division by zero"):
                op(a, operand)
            target = +a
            with pytest.raises(ZeroDivisionError):
                IN_PLACE[op](target, operand)
            assert list(target) == ra  # nothing changed
            continue
        expected = [int_apply(op, x, y) for x, y in zip(ra, values)]
        assert list(op(a, operand)) == expected
        target = +a
        assert IN_PLACE[op](target, operand) is target
        assert list(target) == expected
    assert list(-a) == [wrap(-x) for x in ra]
    assert list(a) == ra


@checked
@given(st.data(), st.sampled_from(INT_CLASSES))
def test_int_products_and_metrics(data, cls):
    a, ra = data.draw(int_vectors(cls))
    b, rb = data.draw(int_vectors(cls))
    diff = [wrap(x - y) for x, y in zip(ra, rb)]
    wrapped_sum = wrap(sum(wrap(d * d) for d in diff))
    squares = [LD(wrap(x * x)) for x in ra]

    assert a @ b == wrap(sum(x * y for x, y in zip(ra, rb)))
    assert a.length_sqr == wrap(sum(x * x for x in ra))
    assert_double(a.length, np.sqrt(dot(squares, [LD(1)] * len(squares))))
    assert_double(a.distance_sqr_to(b), LD(float(wrapped_sum)))
    assert_double(a.distance_to(b), np.sqrt(LD(wrapped_sum)))
    assert_double(a | b, np.sqrt(LD(wrapped_sum)))
    if cls is Vec3i:
        (ax, ay, az), (bx, by, bz) = ra, rb
        assert list(a ^ b) == [wrap(ay * bz - az * by), wrap(az * bx - ax * bz), wrap(ax * by - ay * bx)]


@checked
@given(st.data(), st.sampled_from(INT_CLASSES))
def test_int_comparison_hash_text(data, cls):
    a, ra = data.draw(int_vectors(cls))
    b, rb = data.draw(st.one_of(int_vectors(cls), st.just((+a, ra))))
    assert (a == b) is (ra == rb)
    assert (a != b) is (ra != rb)
    if a == b:
        assert hash(a) == hash(b)
    assert hash(a) == reference_hash(ra)
    assert bool(a) is all(x == 0 for x in ra)
    assert repr(a) == f"{cls.__name__}({', '.join(map(str, ra))})"
    lds = [LD(x) for x in ra]
    assert a.is_close(b) is all(scalar_is_close(x, LD(y), LD(1e-09), LD(1e-15)) for x, y in zip(lds, rb))


@checked
@given(st.data(), st.sampled_from(INT_CLASSES))
def test_int_to_float_vector_is_exact(data, cls):
    a, ra = data.draw(int_vectors(cls))
    as_float = FLOAT_OF[cls](a)
    assert_components(as_float, [LD(x) for x in ra])
    assert list(cls(as_float)) == ra
