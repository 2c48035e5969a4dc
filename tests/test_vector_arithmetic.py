"""Vector arithmetic: + - * / with vectors and scalars, their in-place twins and unary - and +."""

import decimal
import fractions
import math
import operator
import re

import numpy as np
import pytest
from hypothesis import given
from hypothesis import strategies as st

from vornik import Vec2, Vec2i, Vec3, Vec3i, Vec4, Vec4i

CLASSES = [Vec2, Vec3, Vec4, Vec2i, Vec3i, Vec4i]
FLOAT = [Vec2, Vec3, Vec4]
INTEGER = [Vec2i, Vec3i, Vec4i]
DIM = {Vec2: 2, Vec3: 3, Vec4: 4, Vec2i: 2, Vec3i: 3, Vec4i: 4}
SRC = "src/vornik/_vornik"
L = np.longdouble
OPS = ["add", "sub", "mul", "truediv"]
BINARY = {name: getattr(operator, name) for name in OPS}
INPLACE = {name: getattr(operator, "i" + name) for name in OPS}
INT_MIN, INT_MAX = -(2**63), 2**63 - 1


def comps(v):
    return tuple(getattr(v, c) for c in "xyzw"[: DIM[type(v)]])


def same(xs, ys):
    """Equal component by component, NaN equal to NaN and the sign of zero significant."""
    return len(xs) == len(ys) and all(
        type(x) is type(y)
        and (x == y and math.copysign(1, x) == math.copysign(1, y) or x != x and y != y)
        for x, y in zip(xs, ys)
    )


def entry(cls, method):
    return [(f"vornik._vornik.{cls.__name__}.{method}", SRC)]


# --- results -------------------------------------------------------------------------------


@pytest.mark.parametrize(
    "make, expected",
    [
        (lambda: Vec2(1, 2) + 3, (4.0, 5.0)),
        (lambda: Vec2(1, 2) - 3, (-2.0, -1.0)),
        (lambda: Vec2(1, 2) * Vec2(3, 4), (3.0, 8.0)),
        (lambda: Vec2(6, 8) / Vec2(2, 4), (3.0, 2.0)),
        (lambda: Vec2(1, 2) * True, (1.0, 2.0)),
        (lambda: Vec3(1, 2, 3) - Vec3(3, 2, 1), (-2.0, 0.0, 2.0)),
        (lambda: Vec3(1, 2, 3) / 2, (0.5, 1.0, 1.5)),
        (lambda: Vec4(1, 2, 3, 4) + Vec4(0.5), (1.5, 2.5, 3.5, 4.5)),
        (lambda: Vec4(1, 2, 3, 4) * -0.5, (-0.5, -1.0, -1.5, -2.0)),
        (lambda: Vec2(1, 2) + np.float64(0.5), (1.5, 2.5)),
        (lambda: Vec3i(1, 2, 3) + True, (2, 3, 4)),
        (lambda: Vec3i(1, 2, 3) * Vec3i(-1, 0, 2), (-1, 0, 6)),
        (lambda: Vec4i(10, 20, 30, 40) - 5, (5, 15, 25, 35)),
        (lambda: Vec4i(9, -9, 8, -8) / Vec4i(2, 2, -3, -3), (4, -4, -2, 2)),
        # a scalar's self-conversion is never consulted for an int, whatever the subclass says
        (lambda: Vec2i(1, 2) + type("I", (int,), {"__int__": lambda s: 99, "__index__": lambda s: 99})(1), (2, 3)),
        # integer arithmetic wraps modulo 2**64
        (lambda: Vec2i(1, 2) + INT_MAX, (INT_MIN, INT_MIN + 1)),
        (lambda: Vec2i(2**62, 3) * 4, (0, 12)),
        (lambda: Vec2i(INT_MIN, INT_MAX) - 1, (INT_MAX, INT_MAX - 1)),
        (lambda: Vec2i(INT_MAX, INT_MIN) * Vec2i(INT_MAX, INT_MIN), (1, 0)),
        # integer division truncates toward zero and stays integer
        (lambda: Vec2i(-7, 7) / 2, (-3, 3)),
        (lambda: Vec2i(-7, 7) / Vec2i(-2, -2), (3, -3)),
        (lambda: Vec2i(INT_MIN, 1) / -1, (INT_MIN, -1)),
        (lambda: Vec2i(INT_MIN, INT_MIN) / Vec2i(-1, 1), (INT_MIN, INT_MIN)),
        # an int scalar of a float vector is rounded to double first
        (lambda: Vec2(0, 0) + (2**53 + 1), (2.0**53, 2.0**53)),
        # float division by zero raises nothing
        (lambda: Vec2(1, -1) / 0, (math.inf, -math.inf)),
        (lambda: Vec2(0, 1) / Vec2(0, 0), (math.nan, math.inf)),
        (lambda: Vec2(1, -1) / -0.0, (-math.inf, math.inf)),
        (lambda: Vec2(math.nan, math.inf) * 0, (math.nan, math.nan)),
    ],
)
def test_results(make, expected):
    assert same(comps(make()), expected)


@pytest.mark.parametrize(
    "make, expected",
    [
        (lambda: Vec2(1e16, 0) + 1 - 1e16, 1.0),
        (lambda: Vec2(1, 0) - 2.0**-60 - 1, -(2.0**-60)),
        (lambda: Vec2(1 + 2.0**-30, 0) * (1 + 2.0**-30) - 1, 2.0**-29 + 2.0**-60),
        (lambda: Vec2(1, 0) / 3 - 1 / 3, float(L(1) / L(3) - L(1 / 3))),
        (lambda: Vec2(1e300, 0) * 1e300 / 1e300, 1e300),
        (lambda: Vec2(5e-324, 0) / 2 * 2, 5e-324),
        (lambda: Vec4(0, 0, 0, 1e16) + Vec4(0, 0, 0, 1) - Vec4(1e16), 1.0),
    ],
)
def test_float_results_keep_80_bits_between_operations(make, expected):
    v = make()
    assert (v.w if type(v) is Vec4 else v.x) == expected


# Reference arithmetic: 80-bit numpy long double and Python ints reduced modulo 2**64.
finite = st.floats(min_value=-1e200, max_value=1e200, allow_nan=False, allow_infinity=False)
int64 = st.integers(INT_MIN, INT_MAX)


def wrap(n):
    return (n + 2**63) % 2**64 - 2**63


def int_op(name, a, b):
    if name == "truediv":
        q = abs(a) // abs(b)
        return wrap(q if (a < 0) == (b < 0) else -q)
    return wrap(BINARY[name](a, b))


def float_ref(name, a, b):
    with np.errstate(all="ignore"):
        return BINARY[name](L(a), L(b))


def check_float(cls, name, result, a, b):
    """result holds a OP b in 80 bits: its double rounding and, against that, what is left over."""
    exact = [float_ref(name, x, y) for x, y in zip(a, b)]
    assert same(comps(result), tuple(float(e) for e in exact))
    rounded = cls(*[float(e) if math.isfinite(float(e)) else 0.0 for e in exact])
    left = tuple(float(e - L(float(e))) if math.isfinite(float(e)) else float(e) for e in exact)
    with np.errstate(all="ignore"):
        assert same(comps(result - rounded), tuple(float(x) for x in left))


@pytest.mark.parametrize("cls", FLOAT)
@pytest.mark.parametrize("name", OPS)
@given(a=st.lists(finite, min_size=4, max_size=4), b=st.lists(finite, min_size=4, max_size=4), s=finite)
def test_float_arithmetic_is_80_bit(cls, name, a, b, s):
    n = DIM[cls]
    a, b = a[:n], b[:n]
    v, w = cls(*a), cls(*b)
    check_float(cls, name, BINARY[name](v, w), a, b)
    check_float(cls, name, BINARY[name](v, s), a, [s] * n)
    target = cls(*a)
    INPLACE[name](target, w)
    check_float(cls, name, target, a, b)
    assert comps(v) == tuple(a) and comps(w) == tuple(b)


@pytest.mark.parametrize("cls", INTEGER)
@pytest.mark.parametrize("name", OPS)
@given(a=st.lists(int64, min_size=4, max_size=4), b=st.lists(int64, min_size=4, max_size=4), s=int64)
def test_integer_arithmetic_wraps_and_truncates(cls, name, a, b, s):
    n = DIM[cls]
    a, b = a[:n], b[:n]
    b = [y or 1 for y in b] if name == "truediv" else b
    s = (s or 1) if name == "truediv" else s
    v, w = cls(*a), cls(*b)
    assert comps(BINARY[name](v, w)) == tuple(int_op(name, x, y) for x, y in zip(a, b))
    assert comps(BINARY[name](v, s)) == tuple(int_op(name, x, s) for x in a)
    target = cls(*a)
    assert INPLACE[name](target, s) is target
    assert comps(target) == tuple(int_op(name, x, s) for x in a)
    assert comps(v) == tuple(a) and comps(w) == tuple(b)


@pytest.mark.parametrize("cls", CLASSES)
@pytest.mark.parametrize("name", OPS)
def test_binary_result_is_a_new_vector(cls, name):
    v, w = cls(*range(1, 1 + DIM[cls])), cls(2)
    for other in (w, 1):
        result = BINARY[name](v, other)
        assert type(result) is cls
        assert result is not v and result is not w
    assert comps(v) == tuple(range(1, 1 + DIM[cls])) and comps(w) == (2,) * DIM[cls]


# --- operand dispatch --------------------------------------------------------------------------

MESSAGE = {cls: f"The 2th parameter expected {cls.__name__} | float | int, got " for cls in FLOAT}
MESSAGE.update({cls: f"The 2th parameter expected {cls.__name__} | int, got " for cls in INTEGER})
MUL_MESSAGE = dict(MESSAGE)
MUL_MESSAGE.update(
    {
        Vec2: "The 2th parameter expected Vec2 | float | int | Transform2D, got ",
        Vec3: "The 2th parameter expected Vec3 | float | int | Transform3D, got ",
        Vec2i: "The 2th parameter expected Vec2i | int | Transform2D, got ",
        Vec3i: "The 2th parameter expected Vec3i | int | Transform3D, got ",
    }
)


class Reflecting:
    """Offers every reflected operator; a vector on the left must never give way to it."""

    def __radd__(self, other):
        return "reflected"

    __rsub__ = __rmul__ = __rtruediv__ = __radd__

    def __format__(self, fmt):
        return "Reflecting()"


def bad_operands(cls):
    other_dim = {2: Vec3, 3: Vec4, 4: Vec2}[DIM[cls]] if cls in FLOAT else {2: Vec3i, 3: Vec4i, 4: Vec2i}[DIM[cls]]
    other_kind = {Vec2: Vec2i, Vec3: Vec3i, Vec4: Vec4i, Vec2i: Vec2, Vec3i: Vec3, Vec4i: Vec4}[cls]
    cases = [
        (None, "None"),
        ("x", "x"),
        ([1], "[1]"),
        (1j, "1j"),
        (decimal.Decimal("1.5"), "1.5"),
        (fractions.Fraction(1, 2), "1/2"),
        (np.int64(5), "5"),
        (Reflecting(), "Reflecting()"),
        (other_dim(1), repr(other_dim(1))),
        (other_kind(1), repr(other_kind(1))),
    ]
    if cls in INTEGER:
        cases += [(2.0, "2.0"), (0.5, "0.5"), (math.nan, "nan"), (np.float64(2.5), "2.5")]
    return cases


@pytest.mark.parametrize("cls", CLASSES)
@pytest.mark.parametrize("name", OPS)
def test_unsupported_right_operand(cls, name, entries):
    prefix = (MUL_MESSAGE if name == "mul" else MESSAGE)[cls]
    v = cls(*range(1, 1 + DIM[cls]))
    for operand, text in bad_operands(cls):
        with pytest.raises(TypeError) as e:
            BINARY[name](v, operand)
        assert e.value.args == (prefix + text,)
        assert entries(e) == entry(cls, f"__{name}__")


@pytest.mark.parametrize("cls", CLASSES)
@pytest.mark.parametrize("name", OPS)
def test_unsupported_right_operand_in_place(cls, name, entries):
    # One message for all four in-place operators; *= never names a transform.
    v = cls(*range(1, 1 + DIM[cls]))
    alias = v
    for operand, text in bad_operands(cls):
        with pytest.raises(TypeError) as e:
            v = INPLACE[name](v, operand)
        assert e.value.args == (MESSAGE[cls] + text,)
        assert entries(e) == entry(cls, f"__i{name}__")
        assert v is alias
        assert comps(v) == tuple(range(1, 1 + DIM[cls]))


@pytest.mark.parametrize("cls", CLASSES)
@pytest.mark.parametrize("name", OPS)
def test_vector_on_the_right_only_is_refused_by_the_interpreter(cls, name, entries):
    v = cls(2)
    symbol = {"add": "+", "sub": "-", "mul": "*", "truediv": "/"}[name]
    for left in (3, 1.5, True):
        with pytest.raises(TypeError) as e:
            BINARY[name](left, v)
        assert str(e.value) == (
            f"unsupported operand type(s) for {symbol}: '{type(left).__name__}' and 'vornik._vornik.{cls.__name__}'"
        )
        assert entries(e) == []
        assert getattr(v, f"__r{name}__")(left) is NotImplemented
        number = left
        with pytest.raises(TypeError, match=rf"^unsupported operand type\(s\) for {re.escape(symbol)}=: "):
            number = INPLACE[name](number, v)
    assert comps(v) == (2,) * DIM[cls]


@pytest.mark.parametrize("cls", CLASSES)
def test_reflected_slot_computes_with_its_vector_on_the_left(cls):
    # v.__rsub__(w) calls the slot with (w, v): w is a vector of the class, so it is w - v.
    v, w = cls(1), cls(5)
    assert comps(v.__rsub__(w)) == (4,) * DIM[cls]


@pytest.mark.parametrize(
    "cls, operand",
    [(Vec2, 2**1024), (Vec3, -(10**400)), (Vec2i, 2**63), (Vec3i, INT_MIN - 1), (Vec4i, 2**64)],
)
@pytest.mark.parametrize("name", OPS)
def test_scalar_out_of_range(cls, operand, name, entries):
    v = cls(1)
    with pytest.raises(OverflowError) as e:
        BINARY[name](v, operand)
    assert entries(e) == entry(cls, f"__{name}__")
    alias = v
    with pytest.raises(OverflowError) as e:
        v = INPLACE[name](v, operand)
    assert entries(e) == entry(cls, f"__i{name}__")
    assert v is alias and comps(v) == (1,) * DIM[cls]


# --- integer division by zero ------------------------------------------------------------------


DIVIDEND = (10, 20, 30, 40)


def zero_divisors(cls):
    """Zero scalars, and vectors with a zero in each place whose other components
    change every component of DIVIDEND they divide: a division that stopped at
    the zero would show in the components before it."""
    n = DIM[cls]
    changing = (2, 4, 5, 8)[:n]
    return [0, False] + [cls(*[0 if i == k else changing[i] for i in range(n)]) for k in range(n)]


@pytest.mark.parametrize("cls", INTEGER)
def test_integer_division_by_zero(cls, entries):
    n = DIM[cls]
    for divisor in zero_divisors(cls):
        with pytest.raises(ZeroDivisionError) as e:
            cls(*DIVIDEND[:n]) / divisor
        assert e.value.args == ("integer division by zero",)
        assert entries(e) == entry(cls, "__truediv__")
        # /= tests every divisor before the first component changes
        v = cls(*DIVIDEND[:n])
        alias = v
        with pytest.raises(ZeroDivisionError) as e:
            v /= divisor
        assert e.value.args == ("integer division by zero",)
        assert entries(e) == entry(cls, "__itruediv__")
        assert v is alias and comps(v) == DIVIDEND[:n], divisor


# --- in-place operators ------------------------------------------------------------------------


@pytest.mark.parametrize(
    "make, op, operand, expected",
    [
        (lambda: Vec2(1, 2), operator.imul, Vec2(3, 4), (3.0, 8.0)),
        (lambda: Vec2(1, 2), operator.iadd, True, (2.0, 3.0)),
        (lambda: Vec3(1, 2, 3), operator.isub, 0.5, (0.5, 1.5, 2.5)),
        (lambda: Vec4(1, 2, 3, 4), operator.itruediv, Vec4(2, 4, 8, -16), (0.5, 0.5, 0.375, -0.25)),
        (lambda: Vec2(1, -1), operator.itruediv, 0, (math.inf, -math.inf)),
        (lambda: Vec2(0, 1), operator.itruediv, Vec2(0, 2), (math.nan, 0.5)),
        (lambda: Vec2(0, 0), operator.iadd, 2**53 + 1, (2.0**53, 2.0**53)),
        (lambda: Vec2i(7, -7), operator.itruediv, 2, (3, -3)),
        (lambda: Vec2i(7, -7), operator.itruediv, -2, (-3, 3)),
        (lambda: Vec2i(INT_MIN, 6), operator.itruediv, Vec2i(-1, -1), (INT_MIN, -6)),
        (lambda: Vec2i(INT_MAX, 0), operator.iadd, 1, (INT_MIN, 1)),
        (lambda: Vec2i(2**62, 3), operator.imul, 4, (0, 12)),
        (lambda: Vec3i(1, 2, 3), operator.isub, Vec3i(3, 2, 1), (-2, 0, 2)),
        (lambda: Vec4i(1, 2, 3, 4), operator.iadd, True, (2, 3, 4, 5)),
    ],
)
def test_in_place_results(make, op, operand, expected):
    v = make()
    alias = v
    v = op(v, operand)
    assert v is alias
    assert same(comps(alias), expected)


@pytest.mark.parametrize("cls", CLASSES)
def test_in_place_keeps_identity_and_every_reference_sees_it(cls):
    v = cls(*range(1, 1 + DIM[cls]))
    w = v
    v += 1
    v *= v
    v -= 1
    v /= 1
    assert w is v
    assert comps(w) == tuple((k + 1) ** 2 - 1 for k in range(1, 1 + DIM[cls]))


@pytest.mark.parametrize("cls", CLASSES)
def test_in_place_with_itself(cls):
    v = cls(*range(-1, DIM[cls] - 1))
    v *= v
    assert comps(v) == tuple(k * k for k in range(-1, DIM[cls] - 1))
    v -= v
    assert comps(v) == (0,) * DIM[cls]


def test_in_place_float_keeps_80_bits():
    v = Vec2(1e16, 0)
    v += 1
    v -= 1e16
    assert v.x == 1.0
    third = Vec3(1, 0, 0)
    third /= 3
    third -= 1 / 3
    assert third.x == float(L(1) / L(3) - L(1 / 3)) != 0.0


# --- unary operators ---------------------------------------------------------------------------


@pytest.mark.parametrize(
    "v, expected",
    [
        (Vec2(0.0, 1.0), (-0.0, -1.0)),
        (Vec2(-0.0, math.nan), (0.0, math.nan)),
        (Vec3(math.inf, -2.5, 3), (-math.inf, 2.5, -3.0)),
        (Vec4(1, -2, 0, 4), (-1.0, 2.0, -0.0, -4.0)),
        (Vec2i(INT_MIN, 5), (INT_MIN, -5)),
        (Vec3i(INT_MAX, 0, -1), (-INT_MAX, 0, 1)),
        (Vec4i(1, -2, 3, -4), (-1, 2, -3, 4)),
    ],
)
def test_negation(v, expected):
    before = comps(v)
    result = -v
    assert type(result) is type(v) and result is not v
    assert same(comps(result), expected)
    assert same(comps(v), before)


@pytest.mark.parametrize("cls", CLASSES)
def test_unary_docstrings(cls):
    assert cls.__neg__.__doc__ == "Return the inverse vector."
    assert cls.__pos__.__doc__ == "Return a copy of this vector."
    # The wrappers still work after the docstring was attached.
    assert comps(cls.__neg__(cls(1))) == comps(cls(-1))
    assert comps(cls.__pos__(cls(1))) == comps(cls(1))
    # Each class has wrappers of its own: the interpreter's are left as they
    # were, and so are the slots without a docstring of their own.
    assert int.__neg__.__doc__ == "-self"
    assert float.__pos__.__doc__ == "+self"
    assert cls.__add__.__doc__ == "Return self+value."
    assert cls.__iadd__.__doc__ == "Return self+=value."


@pytest.mark.parametrize("cls", CLASSES)
def test_positive_is_a_new_copy(cls):
    v = cls(*range(-1, DIM[cls] - 1))
    copy = +v
    assert type(copy) is cls and copy is not v
    assert comps(copy) == comps(v)
    copy += 1
    assert comps(v) == tuple(range(-1, DIM[cls] - 1))


def test_unary_keeps_80_bits():
    v = Vec3(1, 0, 0)
    v /= 3
    residue = (v - 1 / 3).x
    assert residue != 0.0
    assert (+v - 1 / 3).x == residue
    assert (-v + 1 / 3).x == -residue
    assert hash(+v) == hash(v)
