"""Vector constructors: every form, the walk over the arguments, its messages and conversions."""

import decimal
import fractions

import numpy as np
import pytest

from vornik import Vec2, Vec2i, Vec3, Vec3i, Vec4, Vec4i

CLASSES = [Vec2, Vec3, Vec4, Vec2i, Vec3i, Vec4i]
DIM = {Vec2: 2, Vec3: 3, Vec4: 4, Vec2i: 2, Vec3i: 3, Vec4i: 4}
SRC = "src/vornik/_vornik"
NAN = float("nan")
INF = float("inf")


def comps(v):
    return tuple(getattr(v, c) for c in "xyzw"[: DIM[type(v)]])


def typed(v):
    """Components with their types, so that 1 and 1.0 differ."""
    return tuple((type(c), c) for c in comps(v))


def same(v, expected):
    return typed(v) == tuple((type(c), c) for c in expected)


@pytest.mark.parametrize(
    "make, expected",
    [
        # nothing, or only None
        (lambda: Vec2(), (0.0, 0.0)),
        (lambda: Vec2(None), (0.0, 0.0)),
        (lambda: Vec2(None, None), (0.0, 0.0)),
        (lambda: Vec3(None, None, None), (0.0, 0.0, 0.0)),
        (lambda: Vec4i(), (0, 0, 0, 0)),
        (lambda: Vec3i(None), (0, 0, 0)),
        # one scalar fills every component
        (lambda: Vec2(3), (3.0, 3.0)),
        (lambda: Vec2(True), (1.0, 1.0)),
        (lambda: Vec3(1, None, None), (1.0, 1.0, 1.0)),
        (lambda: Vec4(-0.5), (-0.5,) * 4),
        (lambda: Vec2i(-(2**63)), (-(2**63), -(2**63))),
        (lambda: Vec4i(7, None), (7,) * 4),
        # all scalars
        (lambda: Vec2(1, 2.5), (1.0, 2.5)),
        (lambda: Vec3(1, 2, 3), (1.0, 2.0, 3.0)),
        (lambda: Vec4(1, 2, 3, 4), (1.0, 2.0, 3.0, 4.0)),
        (lambda: Vec2i(True, False), (1, 0)),
        (lambda: Vec3i(1, -2, 3), (1, -2, 3)),
        (lambda: Vec4i(2**63 - 1, -(2**63), 0, -1), (2**63 - 1, -(2**63), 0, -1)),
        # a vector of the same class
        (lambda: Vec2(Vec2(1, 2)), (1.0, 2.0)),
        (lambda: Vec3(Vec3(1, 2, 3), None), (1.0, 2.0, 3.0)),
        (lambda: Vec4(Vec4(1, 2, 3, 4)), (1.0, 2.0, 3.0, 4.0)),
        (lambda: Vec2i(Vec2i(1, 2)), (1, 2)),
        (lambda: Vec3i(Vec3i(1, 2, 3)), (1, 2, 3)),
        (lambda: Vec4i(Vec4i(1, 2, 3, 4), None, None, None), (1, 2, 3, 4)),
        # a vector of the other element kind
        (lambda: Vec2(Vec2i(3, -4)), (3.0, -4.0)),
        (lambda: Vec3(Vec3i(3, -4, 5)), (3.0, -4.0, 5.0)),
        (lambda: Vec4(Vec4i(3, -4, 5, -6)), (3.0, -4.0, 5.0, -6.0)),
        (lambda: Vec2i(Vec2(1.9, -1.9)), (1, -1)),
        (lambda: Vec3i(Vec3(0.5, -0.5, 2.0)), (0, 0, 2)),
        (lambda: Vec4i(Vec4(1e18, -1e18, 2.9, -(2.0**63))), (10**18, -(10**18), 2, -(2**63))),
        # scalars mixed with smaller vectors, in component order
        (lambda: Vec3(Vec2(1, 2), 3), (1.0, 2.0, 3.0)),
        (lambda: Vec3(1, Vec2(2, 3)), (1.0, 2.0, 3.0)),
        (lambda: Vec3i(Vec2i(1, 2), 3), (1, 2, 3)),
        (lambda: Vec3i(1, Vec2i(2, 3)), (1, 2, 3)),
        (lambda: Vec4(Vec2(1, 2), Vec2(3, 4)), (1.0, 2.0, 3.0, 4.0)),
        (lambda: Vec4(Vec2(1, 2), 3, 4), (1.0, 2.0, 3.0, 4.0)),
        (lambda: Vec4(1, Vec2(2, 3), 4), (1.0, 2.0, 3.0, 4.0)),
        (lambda: Vec4(1, 2, Vec2(3, 4)), (1.0, 2.0, 3.0, 4.0)),
        (lambda: Vec4(Vec3(1, 2, 3), 4), (1.0, 2.0, 3.0, 4.0)),
        (lambda: Vec4(1, Vec3(2, 3, 4)), (1.0, 2.0, 3.0, 4.0)),
        (lambda: Vec4i(Vec2i(1, 2), Vec2i(3, 4)), (1, 2, 3, 4)),
        (lambda: Vec4i(Vec2i(1, 2), 3, 4), (1, 2, 3, 4)),
        (lambda: Vec4i(1, Vec2i(2, 3), 4), (1, 2, 3, 4)),
        (lambda: Vec4i(1, 2, Vec2i(3, 4)), (1, 2, 3, 4)),
        (lambda: Vec4i(Vec3i(1, 2, 3), 4), (1, 2, 3, 4)),
        (lambda: Vec4i(1, Vec3i(2, 3, 4)), (1, 2, 3, 4)),
    ],
)
def test_forms(make, expected):
    assert same(make(), expected)


@pytest.mark.parametrize(
    "make, expected",
    [
        # every Python number entering a float vector passes through double
        (lambda: Vec2(2**53 + 1, 0), (2.0**53, 0.0)),
        (lambda: Vec2(2**63 + 1), (2.0**63, 2.0**63)),
        (lambda: Vec3(1, Vec2(2, 2**60 + 1)), (1.0, 2.0, 2.0**60)),
        # the int-to-float copy of an integer vector is exact
        (lambda: Vec3i(Vec3(Vec3i(2**62 + 1, 0, 0))), (2**62 + 1, 0, 0)),
        (lambda: Vec2i(Vec2(Vec2i(2**63 - 1, -(2**63)))), (2**63 - 1, -(2**63))),
        # the float-to-int copy truncates the 80-bit value toward zero
        (lambda: Vec2i(Vec2(Vec2i(2**62 + 1, -(2**62) - 1)) + Vec2(0.5, -0.5)), (2**62 + 1, -(2**62) - 1)),
        (lambda: Vec4i(Vec4(Vec4i(1, 2, 3, 4)) / 3), (0, 0, 1, 1)),
    ],
)
def test_conversions_between_element_kinds(make, expected):
    assert same(make(), expected)


def test_copy_of_the_same_class_keeps_the_80_bit_value():
    third = Vec2(1, 0) / 3
    copy = Vec2(third)
    assert (copy - 1 / 3).x == (third - 1 / 3).x != 0.0
    assert (Vec4(Vec2(1, 0) / 3, third) - 1 / 3).z == (third - 1 / 3).x


@pytest.mark.parametrize(
    "scalar, as_float, as_int",
    [
        (np.float64(2.5), 2.5, None),
        (np.int64(5), None, None),
        (decimal.Decimal("1.5"), None, None),
        (fractions.Fraction(1, 2), None, None),
        (2.5, 2.5, None),
        (type("F", (float,), {})(0.25), 0.25, None),
        (type("I", (int,), {"__int__": lambda self: 99, "__index__": lambda self: 99})(5), 5.0, 5),
        (False, 0.0, 0),
    ],
    ids=["np.float64", "np.int64", "Decimal", "Fraction", "float", "float-subclass", "int-subclass", "bool"],
)
def test_which_objects_are_scalars(scalar, as_float, as_int):
    if as_float is None:
        with pytest.raises(TypeError, match="^The 2th parameter expected float"):
            Vec2(scalar)
    else:
        assert same(Vec2(scalar), (as_float, as_float))
    if as_int is None:
        with pytest.raises(TypeError, match="^The 2th parameter expected int"):
            Vec2i(scalar)
    else:
        assert same(Vec2i(scalar), (as_int, as_int))


# --- dispatch messages ---------------------------------------------------------------------

P = {
    Vec2: [
        "The 2th parameter expected float | int | Vec2i | Vec2 | None, got ",
        "The 3th parameter expected float | int | None, got ",
    ],
    Vec3: [
        "The 2th parameter expected float | int | Vec3i | Vec3 | Vec2 | None, got ",
        "The 3th parameter expected Vec2 | float | int | None, got ",
        "The 4th parameter expected float | int | None, got ",
    ],
    Vec4: [
        "The 2th parameter expected float | int | Vec4i | Vec4 | Vec2 | Vec3 | None, got ",
        "The 3th parameter expected Vec3 | Vec2 | float | int | None, got ",
        "The 4th parameter expected Vec2 | float | int | None, got ",
        "The 5th parameter expected float | int | None, got ",
    ],
    Vec2i: [
        "The 2th parameter expected int | Vec2 | Vec2i | None, got ",
        "The 3th parameter expected int | None, got ",
    ],
    Vec3i: [
        "The 2th parameter expected int | Vec3 | Vec3i | Vec2i | None, got ",
        "The 3th parameter expected Vec2i | int | None, got ",
        "The 4th parameter expected int | None, got ",
    ],
    Vec4i: [
        "The 2th parameter expected int | Vec4 | Vec4i | Vec2i | Vec3i | None, got ",
        "The 3th parameter expected Vec3i | Vec2i | int | None, got ",
        "The 4th parameter expected Vec2i | int | None, got ",
        "The 5th parameter expected int | None, got ",
    ],
}


@pytest.mark.parametrize(
    "cls, args, position, text",
    [
        # an argument of no kind at its position
        (Vec2, ("a",), 0, "a"),
        (Vec2, (1, "a"), 1, "a"),
        (Vec2, (1, [1]), 1, "[1]"),
        (Vec2, (Vec3(1, 2, 3),), 0, "Vec3(1.0, 2.0, 3.0)"),
        (Vec2, (Vec2(1, 2), 1), 1, "1"),
        (Vec2, (Vec2i(1, 2), 1), 1, "1"),
        (Vec2i, (1.5,), 0, "1.5"),
        (Vec2i, (1, 2.0), 1, "2.0"),
        (Vec2i, (Vec3i(1, 2, 3),), 0, "Vec3i(1, 2, 3)"),
        (Vec3, (Vec3(1, 2, 3), 0), 1, "0"),
        (Vec3, (1, Vec2i(1, 2)), 1, "Vec2i(1, 2)"),
        (Vec3, (1, Vec3(1, 2, 3)), 1, "Vec3(1.0, 2.0, 3.0)"),
        (Vec3, (Vec2(1, 2), Vec2(1, 2)), 1, "Vec2(1.0, 2.0)"),
        (Vec3, (1, 2, Vec2(1, 2)), 2, "Vec2(1.0, 2.0)"),
        (Vec3, (Vec4(1),), 0, "Vec4(1.0, 1.0, 1.0, 1.0)"),
        (Vec3i, (Vec2(1, 2), 3), 0, "Vec2(1.0, 2.0)"),
        (Vec3i, (1, Vec2i(1, 2), 3), 2, "3"),
        (Vec4, (Vec2(1, 2), Vec3(1, 2, 3)), 1, "Vec3(1.0, 2.0, 3.0)"),
        (Vec4, (Vec3(1, 2, 3), Vec2(1, 2)), 1, "Vec2(1.0, 2.0)"),
        (Vec4, (1, 2, 3, Vec2(1, 2)), 3, "Vec2(1.0, 2.0)"),
        (Vec4, (1, 2, Vec3(1, 2, 3)), 2, "Vec3(1.0, 2.0, 3.0)"),
        (Vec4i, (1, 2, 3, 4.0), 3, "4.0"),
        (Vec4i, (Vec2i(1, 2), 3, Vec2i(1, 2)), 2, "Vec2i(1, 2)"),
        # an incomplete form meets None or the end of the arguments
        (Vec3, (1, 2), 2, "None"),
        (Vec3i, (1, 2), 2, "None"),
        (Vec4, (1, 2, 3), 3, "None"),
        (Vec4, (1, 2), 2, "None"),
        (Vec3, (Vec2(1, 2),), 1, "None"),
        (Vec3i, (Vec2i(1, 2), None, 3), 1, "None"),
        (Vec4, (Vec2(1, 2), 3), 2, "None"),
        (Vec4, (Vec3(1, 2, 3),), 1, "None"),
        (Vec4i, (1, Vec2i(1, 2)), 2, "None"),
        # after a None that ended the form, only None
        (Vec2, (None, 1), 1, "1"),
        (Vec3, (None, None, 5), 2, "5"),
        (Vec3, (Vec3i(1, 2, 3), None, 5), 2, "5"),
        (Vec3, (1, None, "a"), 2, "a"),
        (Vec4, (1, None, 3), 2, "3"),
        (Vec4, (Vec4i(1, 2, 3, 4), None, None, 0.5), 3, "0.5"),
        (Vec4i, (None, None, None, 0), 3, "0"),
        (Vec2i, (Vec2(1, 2), Vec2(1, 2)), 1, "Vec2(1.0, 2.0)"),
    ],
)
def test_first_argument_of_no_kind_names_its_position(cls, args, position, text, entries):
    v = cls.__new__(cls)
    v.__init__(*([5] * DIM[cls]))
    before = typed(v)
    with pytest.raises(TypeError) as e:
        v.__init__(*args)
    assert e.value.args == (P[cls][position] + text,)
    assert entries(e) == [(f"vornik._vornik.{cls.__name__}.__init__", SRC)]
    assert typed(v) == before
    with pytest.raises(TypeError) as e:
        cls(*args)
    assert e.value.args == (P[cls][position] + text,)


@pytest.mark.parametrize(
    "cls, args, position, text",
    [
        (Vec2, (10**400, "a"), 1, "a"),
        (Vec2i, (2**64, 1.5), 1, "1.5"),
        (Vec3i, (Vec3(NAN), None, 1), 2, "1"),
        (Vec4, (10**400, 10**400, 10**400, None), 3, "None"),
    ],
)
def test_every_kind_test_comes_before_any_conversion(cls, args, position, text):
    with pytest.raises(TypeError) as e:
        cls(*args)
    assert str(e.value) == P[cls][position] + text


# --- conversion failures ---------------------------------------------------------------------


@pytest.mark.parametrize(
    "cls, args, exc, message",
    [
        (Vec2, (10**400,), OverflowError, "int too large to convert to float"),
        (Vec2, (1, 10**400), OverflowError, "int too large to convert to float"),
        (Vec4, (Vec2(1, 2), 3, -(10**400)), OverflowError, "int too large to convert to float"),
        (Vec2i, (2**63,), OverflowError, None),
        (Vec2i, (1, -(2**63) - 1), OverflowError, None),
        (Vec4i, (1, Vec2i(1, 2), 2**64), OverflowError, None),
        (Vec2i, (Vec2(NAN, 0),), ValueError, "cannot convert float NaN to integer"),
        (Vec2i, (Vec2(0, NAN),), ValueError, "cannot convert float NaN to integer"),
        (Vec3i, (Vec3(1, 2, INF),), OverflowError, "cannot convert float infinity to integer"),
        (Vec4i, (Vec4(-INF),), OverflowError, "cannot convert float infinity to integer"),
        (Vec2i, (Vec2(2.0**63, 0),), OverflowError, None),
        (Vec2i, (Vec2(0, 1e300),), OverflowError, None),
        (Vec3i, (Vec3(0, 0, -(2.0**64)),), OverflowError, None),
        # the 80-bit value itself is tested, not its double rounding
        (Vec2i, (Vec2(Vec2i(2**63 - 1, 0)) + Vec2(1, 0),), OverflowError, None),
        (Vec2i, (Vec2(0, -(2.0**63)) - Vec2(0, 1),), OverflowError, None),
    ],
)
def test_failed_conversion_stores_nothing(cls, args, exc, message, entries):
    v = cls(*range(7, 7 + DIM[cls]))
    before = typed(v)
    with pytest.raises(exc) as e:
        v.__init__(*args)
    if message is not None:
        assert str(e.value) == message
    assert type(e.value) is exc
    assert entries(e) == [(f"vornik._vornik.{cls.__name__}.__init__", SRC)]
    assert typed(v) == before


def test_integer_copy_accepts_the_extremes_of_the_range():
    assert comps(Vec2i(Vec2(-(2.0**63), 2.0**63 - 1024))) == (-(2**63), 2**63 - 1024)
    assert comps(Vec2i(Vec2(Vec2i(2**63 - 1, 0)) + Vec2(0.5, 0))) == (2**63 - 1, 0)
    assert comps(Vec2i(Vec2(-(2.0**63), 0) - Vec2(0.5, 0))) == (-(2**63), 0)


# --- re-initialisation ------------------------------------------------------------------------


@pytest.mark.parametrize("cls", CLASSES)
def test_init_on_a_live_vector_overwrites_every_component(cls):
    v = cls(*range(1, 1 + DIM[cls]))
    assert v.__init__(5) is None
    assert comps(v) == (5,) * DIM[cls]
    v.__init__()
    assert comps(v) == (0,) * DIM[cls]
    w = cls(*range(1, 1 + DIM[cls]))
    w.__init__(w)
    assert comps(w) == tuple(range(1, 1 + DIM[cls]))


# --- argument count and keywords --------------------------------------------------------------


@pytest.mark.parametrize("cls", CLASSES)
def test_too_many_arguments(cls, entries):
    n = DIM[cls]
    with pytest.raises(TypeError) as e:
        cls(*range(n + 1))
    assert str(e.value) == f"__init__() takes at most {n} positional arguments ({n + 1} given)"
    assert entries(e) == [(f"vornik._vornik.{cls.__name__}.__init__", SRC)]
    with pytest.raises(TypeError, match=rf"^__init__\(\) takes at most {n} positional arguments \(9 given\)$"):
        cls(*[None] * 9, **{})


@pytest.mark.parametrize("cls", CLASSES)
@pytest.mark.parametrize(
    "args, kwargs, message",
    [
        ((), {"x": 1}, "__init__() got an unexpected keyword argument 'x'"),
        ((1,), {"y": 2}, "__init__() got an unexpected keyword argument 'y'"),
        ((1, 2, 3, 4, 5, 6), {"x": 1}, "__init__() got an unexpected keyword argument 'x'"),
        (("bad",), {"b": 1, "a": 2}, "__init__() got an unexpected keyword argument 'b'"),
        ((), {"p0": None}, "__init__() got an unexpected keyword argument 'p0'"),
        ((), {1: 2}, "__init__() keywords must be strings"),
    ],
)
def test_keywords_are_refused_before_anything_else(cls, args, kwargs, message, entries):
    v = cls(3)
    before = typed(v)
    with pytest.raises(TypeError) as e:
        v.__init__(*args, **kwargs)
    assert str(e.value) == message
    assert entries(e) == [(f"vornik._vornik.{cls.__name__}.__init__", SRC)]
    assert typed(v) == before
    with pytest.raises(TypeError) as e:
        type.__call__(cls, *args, **kwargs)
    assert str(e.value) == message


@pytest.mark.parametrize("cls", CLASSES)
def test_empty_keywords_count_as_none(cls):
    assert comps(cls(1, **{})) == comps(cls(1))
    assert comps(cls(**{})) == comps(cls())


class Refusing(int):
    """An int whose conversion to double fails with its own error."""

    def __float__(self):
        raise LookupError(f"refused {int(self)}")


def test_scalars_convert_in_argument_order_and_the_first_failure_ends(entries):
    v = Vec4(1, 2, 3, 4)
    with pytest.raises(LookupError) as e:
        v.__init__(Vec2(5, 6), Refusing(7), Refusing(8))
    assert e.value.args == ("refused 7",)
    assert entries(e)[0] == ("vornik._vornik.Vec4.__init__", SRC)
    assert comps(v) == (1.0, 2.0, 3.0, 4.0)
    with pytest.raises(LookupError, match="^refused 8$"):
        v.__init__(1, 2, Refusing(8), Refusing(9))
    assert comps(v) == (1.0, 2.0, 3.0, 4.0)
    # The integer classes take an int by its value and never ask it to convert itself.
    assert comps(Vec2i(Refusing(7), Refusing(8))) == (7, 8)


class Moving(int):
    """An int whose conversion to double adds 100 to every component of a
    vector given in the same call."""

    def __new__(cls, value, target):
        self = super().__new__(cls, value)
        self.target = target
        return self

    def __float__(self):
        for name in "xyzw"[: DIM[type(self.target)]]:
            setattr(self.target, name, getattr(self.target, name) + 100)
        return float(int(self))


# Float forms with a vector and scalars, "v" standing for the vector.
MOVING_FORMS = [
    (Vec3, ("v", 3)),
    (Vec3, (1, "v")),
    (Vec4, ("v", 3, 4)),
    (Vec4, (1, "v", 4)),
    (Vec4, (1, 2, "v")),
    (Vec4, ("v3", 4)),
    (Vec4, (1, "v3")),
]


def init_live(cls, args):
    v = cls(-1)
    v.__init__(*args)
    return v


WAYS_IN = {
    "class call": lambda cls, args: cls(*args),
    "type.__call__": lambda cls, args: type.__call__(cls, *args),
    "__init__ on a live vector": init_live,
}


@pytest.mark.parametrize("way", WAYS_IN)
@pytest.mark.parametrize(
    "cls, layout", MOVING_FORMS, ids=[f"{c.__name__}({', '.join(map(str, a))})" for c, a in MOVING_FORMS]
)
def test_vector_arguments_are_read_after_every_conversion(cls, layout, way):
    vector = Vec3(5, 6, 7) if "v3" in layout else Vec2(5, 6)
    args = [vector if a in ("v", "v3") else Moving(a, vector) for a in layout]
    made = WAYS_IN[way](cls, args)
    expected = []
    for a in args:
        expected += comps(a) if a is vector else [float(int(a))]
    moved = 100.0 * (len(layout) - 1)
    assert comps(vector) == tuple(c + moved for c in (5.0, 6.0, 7.0)[: DIM[type(vector)]])
    assert comps(made) == tuple(expected)
