"""Equality, ordering, is_close, truth value and hash of the vector classes."""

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
VALUES = (1, 2, 3, 4)


def make(cls, *values):
    """A vector of `cls` from the first len(cls()) of `values` (default 1, 2, 3, 4)."""
    return cls(*(values or VALUES)[: len(cls())])


def beyond_double(x=1.0):
    """A Vec2 whose x is `x` plus 1e-17: different from `x` in 80 bits, equal to it as a double."""
    return Vec2(x, 0) + Vec2(1e-17, 0)


# ---------------------------------------------------------------------------
# == and !=


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_equal_vectors(cls):
    a, b = make(cls), make(cls)
    assert (a == b) is True
    assert (a != b) is False
    assert (a == a) is True


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_every_component_takes_part(cls):
    a = make(cls)
    for i in range(len(a)):
        b = make(cls)
        b[i] = 9
        assert (a == b) is False, i
        assert (a != b) is True, i


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_objects_of_other_classes_are_never_equal(cls):
    v = make(cls)
    others = [cls2(*VALUES[: len(cls2())]) for cls2 in ALL_CLASSES if cls2 is not cls]
    others += [tuple(v), list(v), None, 1, 1.0, "Vec", object()]
    for other in others:
        assert (v == other) is False, other
        assert (v != other) is True, other
        # the reflected attempt reaches the vector's slot and gives the same answer
        assert (other == v) is False, other
        assert (other != v) is True, other
        # the slot itself answers, never NotImplemented
        assert cls.__eq__(v, other) is False
        assert cls.__ne__(v, other) is True


@pytest.mark.parametrize("cls", FLOAT_CLASSES)
def test_nan_component_is_not_equal_to_itself(cls):
    for i in range(len(cls())):
        v = make(cls)
        v[i] = NAN
        assert (v == v) is False, i
        assert (v != v) is True, i


def test_float_components_compare_rounded_to_double():
    assert Vec2(-0.0, 0.0) == Vec2(0.0, 0.0)
    assert Vec4(0, -0.0, 0, -0.0) == Vec4()
    assert beyond_double() == Vec2(1, 0)
    assert not (beyond_double() != Vec2(1, 0))
    # 80-bit values beyond the double range or below it compare as inf and zero
    assert Vec2(1e300, 0) * 1e300 == Vec2(INF, 0)
    assert Vec2(1e-300, 0) * 1e-300 == Vec2(0, 0)


def test_integer_components_compare_exactly():
    assert Vec2i(2**53, 0) != Vec2i(2**53 + 1, 0)
    assert not (Vec2i(2**53, 0) == Vec2i(2**53 + 1, 0))
    assert Vec4i(0, 0, 0, 2**63 - 1) != Vec4i(0, 0, 0, 2**63 - 2)
    assert Vec3i(-(2**63), 0, 0) == Vec3i(-(2**63), 0, 0)


@pytest.mark.parametrize("cls", ALL_CLASSES)
@pytest.mark.parametrize("op", [operator.lt, operator.le, operator.gt, operator.ge])
def test_ordering_is_not_supported(cls, op):
    a, b = make(cls), make(cls)
    with pytest.raises(TypeError, match="not supported between instances") as e:
        op(a, b)
    assert entries(e.value) == []
    with pytest.raises(TypeError, match="not supported between instances"):
        op(a, 2)
    slot = getattr(cls, f"__{op.__name__}__")
    assert slot(a, b) is NotImplemented


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_comparison_docstrings(cls):
    doc = f"Perform exact comparison.\n\n        See Also: `{cls.__name__}.is_close()`\n        "
    assert cls.__eq__.__doc__ == doc
    assert cls.__ne__.__doc__ == doc
    assert cls.is_close.__doc__ == (
        "Determine if the two vectors are close enough.\n\n        See Also: `math.is_close()`\n        "
    )
    # Each class has wrappers of its own: the interpreter's are left as they were.
    assert object.__eq__.__doc__ == "Return self==value."
    assert object.__ne__.__doc__ == "Return self!=value."


# ---------------------------------------------------------------------------
# is_close: the closeness of two components


@pytest.mark.parametrize(
    "a, b, tolerances, expected",
    [
        # defaults: rel_tol 1e-09, abs_tol 1e-15
        (1, 1.0000000005, {}, True),
        (1, 1.000000001, {}, False),
        (1e9, 1e9 + 0.5, {}, True),
        (1e9, 1e9 + 1.5, {}, False),
        (2, 2 + 1e-10, {}, True),
        (0, 1e-16, {}, True),
        (0, 1e-16, {"abs_tol": 0}, False),
        (0, 1e-14, {}, False),
        # the relative test uses the larger of the two values
        (1, 2, {"rel_tol": 0.5, "abs_tol": 0}, True),
        (1, 1.5, {"rel_tol": 0.5, "abs_tol": 0}, True),
        (1, 2, {"rel_tol": 0.49, "abs_tol": 0}, False),
        (1, 2, {"rel_tol": 0, "abs_tol": 1}, True),
        (1, 2, {"rel_tol": 0, "abs_tol": 0.99}, False),
        # tolerances act through their absolute values
        (1, 1.0000000005, {"rel_tol": -1e-09}, True),
        (1, 1.000000001, {"rel_tol": -1e-09}, False),
        (1, 2, {"rel_tol": -0.5, "abs_tol": 0}, True),
        (1, 2, {"rel_tol": 0, "abs_tol": -1}, True),
        (1, 2, {"rel_tol": -1, "abs_tol": 0}, True),
        (1, 3, {"rel_tol": -0.5, "abs_tol": -1.0}, False),
        # a NaN tolerance fails only its own test
        (1, 2, {"rel_tol": NAN, "abs_tol": 1}, True),
        (1, 2, {"rel_tol": 0.5, "abs_tol": NAN}, True),
        (1, 2, {"rel_tol": NAN, "abs_tol": NAN}, False),
        # infinite tolerances
        (1e308, -1e308, {"rel_tol": 0, "abs_tol": INF}, True),
        (0, 5, {"rel_tol": INF, "abs_tol": 0}, True),
        # equal values are close whatever the tolerances
        (1, 1, {"rel_tol": NAN, "abs_tol": NAN}, True),
        (0.0, -0.0, {"rel_tol": 0, "abs_tol": 0}, True),
        (INF, INF, {}, True),
        (-INF, -INF, {"rel_tol": NAN, "abs_tol": NAN}, True),
        # values that are not finite
        (INF, -INF, {}, False),
        (INF, 1e308, {"abs_tol": INF}, False),
        (NAN, NAN, {}, False),
        (NAN, 1, {"rel_tol": INF, "abs_tol": INF}, False),
    ],
)
def test_is_close_of_components(a, b, tolerances, expected):
    # The result does not depend on which vector is the receiver.
    assert Vec2(a, 7).is_close(Vec2(b, 7), **tolerances) is expected
    assert Vec2(b, 7).is_close(Vec2(a, 7), **tolerances) is expected


NEXT_AFTER_3 = 3 + 2.0**-51  # the double after 3.0


def test_is_close_sees_extended_precision():
    assert beyond_double().is_close(Vec2(1, 0), rel_tol=0, abs_tol=0) is False
    assert beyond_double().is_close(Vec2(1, 0), rel_tol=0, abs_tol=2e-17) is True
    # 4 + 2**-60 against 1: the difference 3 + 2**-60 is exact in 80 bits and
    # would round to 3.0 as a double.
    a, b = Vec2(4, 0) + Vec2(2.0**-60, 0), Vec2(1, 0)
    for x, y in ((a, b), (b, a)):
        assert x.is_close(y, rel_tol=0, abs_tol=3.0) is False
        assert x.is_close(y, rel_tol=0, abs_tol=NEXT_AFTER_3) is True
    # |a * 0.75| is 3 + 3 * 2**-62, just short of the difference
    assert a.is_close(b, rel_tol=0.75, abs_tol=0) is False
    assert a.is_close(b, rel_tol=0.75 + 2.0**-52, abs_tol=0) is True


@pytest.mark.parametrize(
    "a, b, tolerances, expected",
    [
        ((10**10, 0), (10**10 + 5, 0), (), True),
        # no int64 wrap in the difference
        ((2**63 - 1, 0), (-(2**63), 0), (), False),
        ((-(2**63), 0), (2**63 - 1, 0), (), False),
        # no rounding of the components through double
        ((2**60 + 1, 0), (2**60, 0), (0, 0.5), False),
        ((2**60 + 1, 0), (2**60, 0), (0, 1), True),
        # no rounding of the difference through double: 2**62 + 1 and
        # 2**63 + 1 are exact in 80 bits and round down as doubles
        ((0, 2**62 + 1), (0, 0), (0, 2.0**62), False),
        ((0, 0), (0, 2**62 + 1), (0, 2.0**62), False),
        ((0, 2**62 + 1), (0, 0), (0, 2.0**62 * (1 + 2**-52)), True),
        ((2**62 + 1, 0), (-(2**62), 0), (0, 2.0**63), False),
        ((-(2**62), 0), (2**62 + 1, 0), (0, 2.0**63), False),
        ((2**62 + 1, 0), (-(2**62), 0), (0, 2.0**63 * (1 + 2**-52)), True),
    ],
)
def test_integer_is_close_converts_exactly(a, b, tolerances, expected):
    assert Vec2i(*a).is_close(Vec2i(*b), *tolerances) is expected


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_is_close_tests_every_component(cls):
    a = make(cls)
    assert a.is_close(make(cls)) is True
    for i in range(len(a)):
        b = make(cls)
        b[i] = 100
        assert a.is_close(b) is False, i


# ---------------------------------------------------------------------------
# is_close: arguments


class Tolerance:
    def __init__(self, value):
        self.value = value

    def __float__(self):
        return self.value


class IndexTolerance:
    def __index__(self):
        return 1


class Failing:
    def __init__(self, exc, text):
        self.exc, self.text = exc, text

    def __float__(self):
        raise self.exc(self.text)


@pytest.mark.parametrize(
    "args, kwargs",
    [
        ((Vec2(1, 3),), {"rel_tol": 1}),
        ((Vec2(1, 3), 1), {}),
        ((Vec2(1, 3),), {"abs_tol": 1}),
        ((Vec2(1, 3), 0, 1), {}),
        ((Vec2(1, 3), 0), {"abs_tol": 1}),
        ((Vec2(1, 3),), {"abs_tol": 1, "rel_tol": 0}),
        ((Vec2(1, 3),), {"abs_tol": Tolerance(1.0)}),
        ((Vec2(1, 3), 0, IndexTolerance()), {}),
        ((Vec2(1, 3), True), {}),
    ],
)
def test_is_close_takes_tolerances_by_position_or_keyword(args, kwargs):
    assert Vec2(1, 2).is_close(*args, **kwargs) is True
    assert Vec2(1, 2).is_close(args[0]) is False


SAME = object()  # stands for a vector of the receiver's class


@pytest.mark.parametrize(
    "args, kwargs, message",
    [
        ((), {}, "is_close() takes at least 1 positional argument (0 given)"),
        ((), {"other": SAME}, "is_close() takes at least 1 positional argument (0 given)"),
        ((), {"rel_tol": 1.0}, "is_close() takes at least 1 positional argument (0 given)"),
        ((), {"rel_tol": 1, "abs_tol": 1}, "is_close() takes at least 1 positional argument (0 given)"),
        ((SAME, 1, 2, 3), {}, "is_close() takes at most 3 positional arguments (4 given)"),
        ((None, None, None, None), {}, "is_close() takes at most 3 positional arguments (4 given)"),
        ((SAME, 1, 2, 3, 4), {"bogus": 1}, "is_close() takes at most 3 positional arguments (5 given)"),
        ((SAME,), {"other": SAME}, "is_close() got an unexpected keyword argument 'other'"),
        ((SAME,), {"other": None}, "is_close() got an unexpected keyword argument 'other'"),
        ((SAME,), {"rtol": 1}, "is_close() got an unexpected keyword argument 'rtol'"),
        ((SAME,), {"rel_tol": 1.0, "abs_tol": 1.0, "x": 1}, "is_close() got an unexpected keyword argument 'x'"),
        ((SAME, 1), {"rel_tol": 1}, "is_close() got multiple values for keyword argument 'rel_tol'"),
        ((SAME, 1, 1), {"rel_tol": 1.0}, "is_close() got multiple values for keyword argument 'rel_tol'"),
        ((SAME, 1), {"abs_tol": 1.0, "rel_tol": 1.0}, "is_close() got multiple values for keyword argument 'rel_tol'"),
        ((SAME, 1, 2), {"abs_tol": 1}, "is_close() got multiple values for keyword argument 'abs_tol'"),
        # the first wrong keyword in call order is named
        ((SAME, 1), {"bogus": 1, "rel_tol": 2}, "is_close() got an unexpected keyword argument 'bogus'"),
        ((SAME, 1), {"rel_tol": 2, "bogus": 1}, "is_close() got multiple values for keyword argument 'rel_tol'"),
        ((SAME, 1, 1), {"x": 1, "abs_tol": 1.0}, "is_close() got an unexpected keyword argument 'x'"),
        ((SAME, 1, 1), {"abs_tol": 1.0, "x": 1}, "is_close() got multiple values for keyword argument 'abs_tol'"),
    ],
)
@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_is_close_argument_errors(cls, args, kwargs, message):
    v = cls(1)
    args = [v if a is SAME else a for a in args]
    kwargs = {k: v if a is SAME else a for k, a in kwargs.items()}
    with pytest.raises(TypeError) as e:
        v.is_close(*args, **kwargs)
    assert e.value.args == (message,)
    assert entries(e.value) == [f"vornik._vornik.{cls.__name__}.is_close"]


@pytest.mark.parametrize(
    "args, kwargs, exc, message",
    [
        ((Vec2(), "x"), {}, TypeError, "must be real number, not str"),
        ((Vec2(),), {"abs_tol": None}, TypeError, "must be real number, not NoneType"),
        ((Vec2(), 10**400), {}, OverflowError, "int too large to convert to float"),
        # tolerances are converted before `other` is checked ...
        ((5, "x"), {}, TypeError, "must be real number, not str"),
        ((None,), {"abs_tol": "x"}, TypeError, "must be real number, not str"),
        # ... rel_tol before abs_tol
        ((None, Failing(KeyError, "rel"), Failing(ValueError, "abs")), {}, KeyError, "'rel'"),
        ((None,), {"abs_tol": Failing(ValueError, "abs"), "rel_tol": Failing(KeyError, "rel")}, KeyError, "'rel'"),
    ],
)
@pytest.mark.parametrize("cls", [Vec2, Vec4i])
def test_is_close_tolerance_conversion_errors(cls, args, kwargs, exc, message):
    if args and isinstance(args[0], Vec2):
        args = (cls(),) + args[1:]
    with pytest.raises(exc) as e:
        cls().is_close(*args, **kwargs)
    assert type(e.value) is exc
    assert str(e.value) == message
    assert entries(e.value) == [f"vornik._vornik.{cls.__name__}.is_close"]


# ---------------------------------------------------------------------------
# Truth value: a vector is true exactly when every component is zero


@pytest.mark.parametrize(
    "v, expected",
    [
        (Vec2(), True),
        (Vec2(0, 0), True),
        (Vec2(-0.0, 0), True),
        (Vec3(0, -0.0, -0.0), True),
        (Vec4(), True),
        (Vec2i(), True),
        (Vec3i(0, 0, 0), True),
        (Vec4i(0, 0, 0, 0), True),
        (Vec2(1, 0), False),
        (Vec2(0, -1), False),
        (Vec2(NAN, 0), False),
        (Vec3(0, 0, INF), False),
        (Vec4(0, 0, 0, 1), False),
        (Vec4(1, 2, 3, 4), False),
        (Vec2i(0, -1), False),
        (Vec3i(0, 2**63 - 1, 0), False),
        (Vec4i(0, 0, 0, 1), False),
        (Vec4i(-(2**63), 0, 0, 0), False),
        # non-zero only in 80 bits: it equals the zero vector, yet is not zero
        (Vec2(1e-300, 0) * 1e-300, False),
    ],
)
def test_truth_value(v, expected):
    assert bool(v) is expected
    assert (not v) is (not expected)
    assert (True if v else False) is expected


def test_zero_only_beyond_double_equals_zero_but_is_false():
    v = Vec2(1e-300, 0) * 1e-300
    assert v.x == 0.0
    assert v == Vec2(0, 0)
    assert not v


# ---------------------------------------------------------------------------
# Hash

MASK = 2**64 - 1


def _signed(n):
    n &= MASK
    return n - 2**64 if n >= 2**63 else n


def _rotl_ratio(num, i, total):
    shift = (64 // total) * i
    if shift == 0:
        return num
    # Python's >> on a negative int is arithmetic, as it must be here.
    return _signed((num << shift) | ((num >> (64 - shift)) & MASK))


def _integer_vector_hash(*fields):
    h = 0
    for i, f in enumerate(fields):
        h ^= _rotl_ratio(f, i, len(fields))
    h = _signed(h)
    return -2 if h == -1 else h


@pytest.mark.parametrize(
    "v, expected",
    [
        (Vec2i(1, 2), 8589934593),
        (Vec2i(0, 0), 0),
        (Vec2i(0, -1), -2),
        (Vec2i(-1, 0), -2),
        (Vec2i(-2, 0), -2),
        (Vec3i(1, 2, 3), 13194143727617),
        (Vec4i(1, 2, 3, 4), 1125912791875585),
        (Vec2(1.0, 1.0), 9223372034707292160),
        (Vec2(1.0, 0.0), -9223372036854775808),
        (Vec2(2.0, 0.0), -9223372036854775808),
        (Vec2(-0.5, 0.0), -9223372036854775808),
        (Vec2(0.5, 0.0), -9223372036854775808),
        (Vec2(1.5, 0.0), -4611686018427387904),
        (Vec2(0.1, 0.0), -3689348814741909504),
        (Vec2(0.0, 0.0), 0),
        (Vec2(-0.0, 0.0), 0),
        (Vec3(1.0, 2.0, 3.0), -9223370937344196608),
    ],
)
def test_worked_hash_examples(v, expected):
    assert hash(v) == expected


@pytest.mark.parametrize(
    "fields",
    [
        (0, -2),  # rotl_ratio(-2, 1, 2) is -1: an arithmetic shift, not a rotation
        (-(2**63), 2**63 - 1),
        (-5, 7, -(2**40)),
        (-1, -1, -1),
        (-1, -1, -1, -1),
        (2**62 + 12345, -3, 2**33, -(2**50) - 1),
    ],
)
def test_integer_hash_follows_the_rotate_and_xor_rule(fields):
    cls = {2: Vec2i, 3: Vec3i, 4: Vec4i}[len(fields)]
    assert hash(cls(*fields)) == _integer_vector_hash(*fields)


def _significand(d):
    """The 64-bit significand of the double `d` widened to 80 bits, read as a signed integer."""
    if d == 0:
        return 0
    if math.isinf(d):
        return -(2**63)
    return _signed(int(math.frexp(abs(d))[0] * 2**64))


@pytest.mark.parametrize(
    "fields",
    [
        (0.1, -2.5),
        (0.0, 2 - 2**-31),  # the XOR is -1, which becomes -2
        (5e-324, 1e308),  # a subnormal double is normal in 80 bits
        (-3.75, 1 / 3, 2.0**-1074 * 3),
        (INF, -INF, 7.0),
        (0.1, 0.2, 0.3, 0.4),
        (-1e-310, 123456.789, -0.0, 2.0**60),
    ],
)
def test_float_hash_follows_the_rotate_and_xor_rule(fields):
    cls = {2: Vec2, 3: Vec3, 4: Vec4}[len(fields)]
    assert hash(cls(*fields)) == _integer_vector_hash(*(_significand(f) for f in fields))


def test_hash_never_gives_minus_one():
    assert hash(Vec2(0.0, 2 - 2**-31)) == -2
    assert hash(Vec2(-0.0, -(2 - 2**-31))) == -2
    assert hash(Vec3i(-1, -1, -1)) == -2
    assert hash(Vec2i(0, -2)) == -2


@pytest.mark.parametrize(
    "v, double_x",
    [
        (beyond_double(), 1.0),
        (Vec2(1, 0) / 3, 1 / 3),
        (Vec2(1e300, 0) * 1e300, INF),
        (Vec2(-1e300, 0) * 1e300, -INF),
        (Vec2(1e-300, 0) * 1e-300, 0.0),
        (Vec2(1e-300, 0) * 1e-15, 1e-315),  # rounds to a subnormal double
    ],
)
def test_float_vectors_that_compare_equal_hash_alike(v, double_x):
    w = Vec2(v.x, 0)
    assert v.x == double_x or math.isclose(v.x, double_x, rel_tol=1e-5)
    assert v == w
    assert hash(v) == hash(w)


def test_equal_float_vectors_find_each_other_in_sets_and_dicts():
    table = {Vec2(1, 0): "one", Vec3(1, 2, 3) / 3: "third"}
    assert table[beyond_double()] == "one"
    assert table[Vec3(1 / 3, 2 / 3, 1.0)] == "third"
    assert beyond_double() in {Vec2(1, 0)}


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_hash_is_stable_and_follows_mutation(cls):
    v = make(cls)
    h = hash(v)
    assert hash(v) == h == hash(make(cls))
    v[0] = 50
    assert hash(v) == hash(make(cls, 50, 2, 3, 4))
