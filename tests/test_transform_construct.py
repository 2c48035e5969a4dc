"""Transform constructors: the four forms of __init__ and the static
constructors translating, rotating and scaling."""

import math

import numpy as np
import pytest

from entries import entries
from reference import fields, same_values
from vornik import Transform2D, Transform3D, Vec2, Vec2i, Vec3, Vec3i

CLASSES = [Transform2D, Transform3D]
VEC = {Transform2D: Vec2, Transform3D: Vec3}
NFIELDS = {Transform2D: 6, Transform3D: 12}


def init_entry(cls):
    return [f"vornik._vornik.{cls.__name__}.__init__"]


# --- __init__ ------------------------------------------------------------------------------------


@pytest.mark.parametrize("cls", CLASSES)
def test_identity_forms(cls):
    identity = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0) if cls is Transform2D else (1.0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0)
    for args in ((), (None,), (None,) * NFIELDS[cls]):
        assert fields(cls(*args)) == identity


def test_number_form_stores_by_columns():
    t = Transform2D(1, 2, 3, 4, 5, 6)
    assert (t.x, t.y, t.origin) == (Vec2(1, 2), Vec2(3, 4), Vec2(5, 6))
    u = Transform3D(*range(1, 13))
    assert (u.x, u.y, u.z, u.origin) == (Vec3(1, 2, 3), Vec3(4, 5, 6), Vec3(7, 8, 9), Vec3(10, 11, 12))


class FloatSub(float):
    pass


class IntWithFloat(int):
    def __float__(self):
        return 0.25


@pytest.mark.parametrize(
    "value, stored",
    [
        (True, 1.0),
        (2**64 + 1, 2.0**64),  # through double
        (2**53 + 1, 2.0**53),
        (-0.0, -0.0),
        (math.inf, math.inf),
        (FloatSub(1.5), 1.5),
        (IntWithFloat(7), 0.25),  # the interpreter's conversion to double
        (np.float64(0.1), 0.1),
    ],
)
def test_numbers_pass_through_double(value, stored):
    t = Transform2D(value, 0, 0, 0, 0, value)
    assert same_values((t.x.x, t.origin.y), (stored, stored))
    assert same_values((fields(Transform3D(*[value] * 12))[11],), (stored,))


@pytest.mark.parametrize("cls", CLASSES)
def test_vector_and_copy_forms_keep_full_precision(cls):
    d = len(VEC[cls]())
    third = VEC[cls](1) / 3  # beyond double precision
    columns = [third * (k + 1) for k in range(d + 1)]
    t = cls(*columns)
    assert [t[k] for k in range(d + 1)] == [cls(*columns)[k] for k in range(d + 1)]
    assert (t.x, t.origin) == (columns[0], columns[-1])
    assert (t.x - third).x == 0 and (t.origin - columns[-1]).x == 0
    copy = cls(t, *[None] * (NFIELDS[cls] - 1))
    assert copy == t and copy is not t


M2 = "The {}th parameter expected float | int | Vec2 | None, got {}"
N2 = "The {}th parameter expected float | int | None, got {}"


@pytest.mark.parametrize(
    "args, message",
    [
        ((1,), "The 3th parameter expected float | int | Vec2 | None, got None"),
        ((1, 2, 3, 4, 5), "The 7th parameter expected float | int | None, got None"),
        ((1, 2, 3, 4, 5, "6"), "The 7th parameter expected float | int | None, got 6"),
        ((1, 2, Vec2(), 4, 5, 6), "The 4th parameter expected float | int | Vec2 | None, got Vec2(0.0, 0.0)"),
        ((Vec2(1, 0), Vec2(0, 1)), "The 4th parameter expected float | int | Vec2 | None, got None"),
        ((Vec2(), Vec2(), 1.5), "The 4th parameter expected float | int | Vec2 | None, got 1.5"),
        ((Vec2(), Vec2(), Vec2(), Vec2()), "The 5th parameter expected float | int | None, got Vec2(0.0, 0.0)"),
        ((Vec2(), 1), "The 3th parameter expected float | int | Vec2 | None, got 1"),
        ((Transform2D(), 1), "The 3th parameter expected float | int | Vec2 | None, got 1"),
        ((None, 0), "The 3th parameter expected float | int | Vec2 | None, got 0"),
        ((None, None, None, None, None, Transform2D()),
         "The 7th parameter expected float | int | None, got " + repr(Transform2D())),
        (("a",), "The 2th parameter expected float | int | Vec2 | Transform2D | None, got a"),
        ((Vec2i(1, 2), Vec2(), Vec2()), "The 2th parameter expected float | int | Vec2 | Transform2D | None, got Vec2i(1, 2)"),
        ((Vec3(), Vec2(), Vec2()), "The 2th parameter expected float | int | Vec2 | Transform2D | None, got Vec3(0.0, 0.0, 0.0)"),
        ((Transform3D(),), "The 2th parameter expected float | int | Vec2 | Transform2D | None, got " + repr(Transform3D())),
        (([1],), "The 2th parameter expected float | int | Vec2 | Transform2D | None, got [1]"),
        ((1j,), "The 2th parameter expected float | int | Vec2 | Transform2D | None, got 1j"),
    ],
)
def test_transform2d_dispatch_messages(args, message):
    with pytest.raises(TypeError) as e:
        Transform2D(*args)
    assert e.value.args == (message,)
    assert entries(e.value) == init_entry(Transform2D)


@pytest.mark.parametrize(
    "args, message",
    [
        (tuple(range(11)), "The 13th parameter expected float | int | None, got None"),
        ((Vec3(), Vec3(), Vec3()), "The 5th parameter expected float | int | Vec3 | None, got None"),
        ((1, 2, 3, Vec3()), "The 5th parameter expected float | int | Vec3 | None, got Vec3(0.0, 0.0, 0.0)"),
        ((Vec3(),) * 4 + (1,), "The 6th parameter expected float | int | None, got 1"),
        ((Vec3(), Vec3(), Vec2()), "The 4th parameter expected float | int | Vec3 | None, got Vec2(0.0, 0.0)"),
        ((None,) * 9 + (2.5,), "The 11th parameter expected float | int | None, got 2.5"),
        ((Vec3i(),), "The 2th parameter expected float | int | Vec3 | Transform3D | None, got Vec3i(0, 0, 0)"),
        ((Transform2D(),), "The 2th parameter expected float | int | Vec3 | Transform3D | None, got " + repr(Transform2D())),
    ],
)
def test_transform3d_dispatch_messages(args, message):
    with pytest.raises(TypeError) as e:
        Transform3D(*args)
    assert e.value.args == (message,)
    assert entries(e.value) == init_entry(Transform3D)


@pytest.mark.parametrize("cls", CLASSES)
def test_keywords_and_counts(cls):
    n = NFIELDS[cls]
    for call, message in (
        (lambda: cls(xx=1), "__init__() got an unexpected keyword argument 'xx'"),
        (lambda: cls(*range(n + 5), xx=1), "__init__() got an unexpected keyword argument 'xx'"),
        (lambda: type.__call__(cls, **{1: 2}), "__init__() keywords must be strings"),
        (lambda: cls(*range(n + 1)), f"__init__() takes at most {n} positional arguments ({n + 1} given)"),
    ):
        with pytest.raises(TypeError) as e:
            call()
        assert str(e.value) == message
        assert entries(e.value) == init_entry(cls)


class FloatRaises(float):
    def __float__(self):
        raise ArithmeticError("no float")


class IntFloatRaises(int):
    def __float__(self):
        raise ArithmeticError("no float")


@pytest.mark.parametrize("cls", CLASSES)
@pytest.mark.parametrize(
    "last, error",
    [(2**1024, OverflowError), (IntFloatRaises(1), ArithmeticError), ("x", TypeError), (Vec2i(), TypeError)],
)
def test_failed_init_on_a_live_transform_changes_nothing(cls, last, error):
    n = NFIELDS[cls]
    t = cls(*[k / 3 for k in range(1, n + 1)])
    before = fields(t)
    for args in ([7.0] * (n - 1) + [last], [last] + [7.0] * (n - 1)):
        with pytest.raises(error) as e:
            t.__init__(*args)
        assert entries(e.value) == init_entry(cls)
        assert fields(t) == before
    with pytest.raises(TypeError):
        t.__init__(VEC[cls](9), VEC[cls](9))  # an incomplete vector form
    assert fields(t) == before
    t.__init__()
    assert t == cls()


def test_huge_int_passes_the_type_tests_then_overflows():
    with pytest.raises(OverflowError, match="int too large to convert to float"):
        Transform2D(2**1024, 0, 0, 0, 0, 0)


# --- static constructors -------------------------------------------------------------------------


def test_translating():
    t = Transform2D.translating(Vec2(-0.0, 1))
    assert (t.x, t.y) == (Vec2(1, 0), Vec2(0, 1))
    assert same_values(tuple(t.origin), (-0.0, 1.0))  # copied
    u = Transform3D.translating(Vec3(-0.0, 1, 2))
    assert (u.x, u.y, u.z) == (Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1))
    assert same_values(tuple(u.origin), (0.0, 1.0, 2.0))  # 0 + component: -0.0 becomes +0.0
    third = Vec3(1) / 3
    assert Transform3D.translating(third).origin == third


@pytest.mark.parametrize("cls", CLASSES)
def test_translating_arguments(cls):
    q = f"vornik._vornik.{cls.__name__}.translating"
    v = VEC[cls]()
    for call, message in (
        (lambda: cls.translating(translation=v), "translating() got an unexpected keyword argument 'translation'"),
        (lambda: cls.translating(v, v), "translating() takes exactly 1 positional argument (2 given)"),
        (lambda: cls.translating(), "translating() takes exactly 1 positional argument (0 given)"),
    ):
        with pytest.raises(TypeError) as e:
            call()
        assert str(e.value) == message
        assert entries(e.value) == [q]
    other = Vec3() if cls is Transform2D else Vec2()
    for bad, name in ((None, "NoneType"), (other, f"vornik._vornik.{type(other).__name__}")):
        with pytest.raises(TypeError) as e:
            cls.translating(bad)
        assert str(e.value) == (
            f"Argument 'translation' has incorrect type (expected vornik._vornik.{VEC[cls].__name__}, got {name})"
        )
        assert entries(e.value) == []


def test_rotating_2d():
    t = Transform2D.rotating(math.pi / 2)
    assert t.x.x == pytest.approx(6.123233995736766e-17, rel=1e-6) and t.x.y == 1.0
    assert t.y.x == -1.0 and t.y.y == t.x.x
    assert t.origin == Vec2(0, 0)
    a = 0.5
    r = Transform2D.rotating(a, Vec2(1, 2))
    assert r * Vec2(0, 0) == Vec2(1, 2)  # the origin is a translation after the turn, not a pivot
    assert r == Transform2D.rotating(a, origin=Vec2(1, 2))
    c, s = np.cos(np.longdouble(a)), np.sin(np.longdouble(a))
    assert (r.x.x, r.x.y, r.y.x, r.y.y) == (float(c), float(s), float(-s), float(c))
    assert Transform2D.rotating(a, None) == Transform2D.rotating(a, origin=None) == Transform2D.rotating(a)
    assert Transform2D.rotating(True) == Transform2D.rotating(1.0)


def test_rotating_3d():
    t = Transform3D.rotating(Vec3(0, 0, 1), math.pi / 2)
    assert t.x.is_close(Vec3(0, 1, 0), abs_tol=1e-15) and t.y.is_close(Vec3(-1, 0, 0), abs_tol=1e-15)
    assert t.z == Vec3(0, 0, 1) and t.origin == Vec3()
    # right-handed: a positive angle turns x toward y about z, y toward z about x, z toward x about y
    assert (Transform3D.rotating(Vec3(1, 0, 0), math.pi / 2) * Vec3(0, 1, 0)).is_close(Vec3(0, 0, 1), abs_tol=1e-15)
    assert (Transform3D.rotating(Vec3(0, 1, 0), math.pi / 2) * Vec3(0, 0, 1)).is_close(Vec3(1, 0, 0), abs_tol=1e-15)
    a = 0.75
    zero = Transform3D.rotating(Vec3(), a)
    c = math.cos(a)
    assert fields(zero) == (c, 0, 0, 0, c, 0, 0, 0, c, 0, 0, 0)
    scaled_axis = Transform3D.rotating(Vec3(0, 0, 2), math.pi / 2)
    assert scaled_axis.z.z == pytest.approx(4) and scaled_axis.x.y == 2 and scaled_axis.y.x == -2
    moved = Transform3D.rotating(Vec3(0, 0, 1), a, Vec3(1, 2, 3))
    assert moved * Vec3() == Vec3(1, 2, 3)
    assert moved == Transform3D.rotating(Vec3(0, 0, 1), a, origin=Vec3(1, 2, 3))


@pytest.mark.parametrize(
    "call, message",
    [
        (lambda: Transform2D.rotating(), "rotating() takes at least 1 positional argument (0 given)"),
        (lambda: Transform2D.rotating(rotation=0.5), "rotating() takes at least 1 positional argument (0 given)"),
        (lambda: Transform2D.rotating(1, Vec2(), Vec2()), "rotating() takes at most 2 positional arguments (3 given)"),
        (lambda: Transform2D.rotating(0.5, Vec2(1, 2), origin=Vec2()),
         "rotating() got multiple values for keyword argument 'origin'"),
        (lambda: Transform2D.rotating(0.5, pivot=Vec2()), "rotating() got an unexpected keyword argument 'pivot'"),
        (lambda: Transform3D.rotating(Vec3()), "rotating() takes at least 2 positional arguments (1 given)"),
        (lambda: Transform3D.rotating(Vec3(), 1, None, None), "rotating() takes at most 3 positional arguments (4 given)"),
        (lambda: Transform3D.rotating(Vec3(), angle=1), "rotating() takes at least 2 positional arguments (1 given)"),
        (lambda: Transform3D.rotating(Vec3(), 1, origin=None, axis=Vec3()),
         "rotating() got an unexpected keyword argument 'axis'"),
        (lambda: Transform2D.scaling(), "scaling() takes at least 1 positional argument (0 given)"),
        (lambda: Transform3D.scaling(Vec3(), Vec3(), Vec3()), "scaling() takes at most 2 positional arguments (3 given)"),
        (lambda: Transform2D.scaling(Vec2(), Vec2(), origin=Vec2()),
         "scaling() got multiple values for keyword argument 'origin'"),
        (lambda: Transform2D.scaling(scale=Vec2()), "scaling() takes at least 1 positional argument (0 given)"),
    ],
)
def test_argument_errors_of_rotating_and_scaling(call, message):
    with pytest.raises(TypeError) as e:
        call()
    assert str(e.value) == message
    assert len(entries(e.value)) == 1 and entries(e.value)[0].endswith(message.split("(")[0])


@pytest.mark.parametrize(
    "call, error, message, traced",
    [
        (lambda: Transform2D.rotating("x"), TypeError, "must be real number, not str", True),
        (lambda: Transform2D.rotating(2**1024), OverflowError, "int too large to convert to float", True),
        (lambda: Transform2D.rotating(0.5, Vec3()), TypeError,
         "Argument 'origin' has incorrect type (expected vornik._vornik.Vec2, got vornik._vornik.Vec3)", False),
        # the angle is converted before the axis is tested
        (lambda: Transform3D.rotating(None, "x"), TypeError, "must be real number, not str", True),
        (lambda: Transform3D.rotating(None, 1), TypeError,
         "Argument 'axis' has incorrect type (expected vornik._vornik.Vec3, got NoneType)", False),
        (lambda: Transform3D.rotating(Vec3(), 1, Vec3i()), TypeError,
         "Argument 'origin' has incorrect type (expected vornik._vornik.Vec3, got vornik._vornik.Vec3i)", False),
        (lambda: Transform2D.scaling(None), TypeError,
         "Argument 'scale' has incorrect type (expected vornik._vornik.Vec2, got NoneType)", False),
        (lambda: Transform3D.scaling(Vec3(), origin=1), TypeError,
         "Argument 'origin' has incorrect type (expected vornik._vornik.Vec3, got int)", False),
    ],
)
def test_value_errors_of_rotating_and_scaling(call, error, message, traced):
    with pytest.raises(error) as e:
        call()
    assert str(e.value) == message
    assert bool(entries(e.value)) == traced


def test_scaling():
    t = Transform2D.scaling(Vec2(2, 3))
    assert fields(t) == (2, 0, 0, 3, 0, 0)
    assert same_values(fields(Transform2D.scaling(Vec2(-2, -3))), (-2.0, 0.0, 0.0, -3.0, 0.0, 0.0))  # zeros stay +0.0
    u = Transform3D.scaling(Vec3(1, 2, 3), Vec3(4, 5, 6))
    assert fields(u) == (1, 0, 0, 0, 2, 0, 0, 0, 3, 4, 5, 6)
    assert Transform3D.scaling(Vec3(1, 2, 3), origin=None) == Transform3D.scaling(Vec3(1, 2, 3))
    third = Vec2(1) / 3  # beyond double precision
    exact = Transform2D.scaling(third, third)
    assert (exact.x - third).x == 0 and (exact.y - third).y == 0 and exact.origin - third == Vec2()
