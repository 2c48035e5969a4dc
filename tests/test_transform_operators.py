"""Transform application, composition and inversion: t * v, t @ u, t @= u, ~t and t(x)."""

import math
import operator

import pytest

from entries import entries
from reference import fields
from vornik import Transform2D, Transform3D, Vec2, Vec2i, Vec3, Vec3i

CLASSES = [Transform2D, Transform3D]
VEC = {Transform2D: Vec2, Transform3D: Vec3}
NFIELDS = {Transform2D: 6, Transform3D: 12}


def signs(values):
    return tuple(math.copysign(1, v) for v in values)


@pytest.fixture
def move():
    """The translation by (1, 0) and the quarter turn, as Transform2D."""
    return Transform2D.translating(Vec2(1, 0)), Transform2D(0, 1, -1, 0, 0, 0)


def test_composition_applies_the_right_operand_first(move):
    t, r = move
    assert (t @ r) * Vec2(1, 0) == Vec2(1, 1)
    assert (r @ t).origin == Vec2(0, 1)
    assert (r @ t) * Vec2(1, 0) == Vec2(0, 2)
    assert t(r) == t @ r and t(Vec2(1, 2)) == t * Vec2(1, 2)


def test_in_place_composition_applies_the_receiver_first(move):
    t, r = move
    expected = r @ t
    alias = t
    t @= r
    assert t is alias
    assert t == expected
    assert t * Vec2(1, 0) == Vec2(0, 2)
    assert r == Transform2D(0, 1, -1, 0, 0, 0)


@pytest.mark.parametrize("cls", CLASSES)
def test_in_place_composition_with_itself_reads_the_old_fields(cls):
    v = VEC[cls]
    t = cls.translating(v(1, *[0] * (len(v()) - 1)))
    t @= t
    assert t == cls.translating(v(2, *[0] * (len(v()) - 1)))
    u = cls(*[(k * 5 % 7) - 2.5 for k in range(NFIELDS[cls])])
    square = u @ u
    u @= u
    assert u == square


def test_application_and_composition_values():
    t = Transform2D(1, 2, 3, 4, 5, 6)
    assert t * Vec2(1, 1) == Vec2(9, 12)
    u = Transform3D(*range(1, 13))
    assert u * Vec3(1, -1, 2) == Vec3(1 - 4 + 14 + 10, 2 - 5 + 16 + 11, 3 - 6 + 18 + 12)
    assert u @ Transform3D() == u == Transform3D() @ u
    s = Transform3D.scaling(Vec3(2, 3, 4))
    assert (u @ s).x == u.x * 2 and (s @ u).origin == u.origin * Vec3(2, 3, 4)


@pytest.mark.parametrize("cls", CLASSES)
def test_results_are_new_and_operands_unchanged(cls):
    t = cls(*[k + 0.5 for k in range(NFIELDS[cls])])
    u = cls.scaling(VEC[cls](2))
    v = VEC[cls](1)
    before = fields(t), fields(u), tuple(v)
    for result in (t * v, t @ u, ~t, t(v), t(u)):
        assert result is not t and result is not u and result is not v
    assert type(t * v) is VEC[cls] and type(t @ u) is cls and type(~t) is cls
    assert (fields(t), fields(u), tuple(v)) == before


def test_inverse_of_the_identity():
    i2 = ~Transform2D()
    assert fields(i2) == (1, 0, 0, 1, 0, 0) and i2 == Transform2D()
    assert signs(fields(i2)) == (1, -1, -1, 1, -1, -1)
    i3 = ~Transform3D()
    assert i3 == Transform3D()
    assert signs(fields(i3)) == (1,) * 9 + (-1,) * 3


def test_inverse_values():
    assert ~Transform2D.scaling(Vec2(2, 4)) == Transform2D.scaling(Vec2(0.5, 0.25))
    assert signs(fields(~Transform2D.scaling(Vec2(2, 4)))) == (1, -1, -1, 1, -1, -1)
    t = Transform2D.rotating(0.5, Vec2(3, -1))
    v = Vec2(1.25, 7)
    assert ((t @ ~t) * v).is_close(v) and ((~t @ t) * v).is_close(v)
    u = Transform3D.rotating(Vec3(1, 2, 3), 0.3, Vec3(4, 5, 6)) @ Transform3D.scaling(Vec3(1, 2, 0.5))
    w = Vec3(1, -2, 0.5)
    assert ((u @ ~u) * w).is_close(w) and (~u * (u * w)).is_close(w)


@pytest.mark.parametrize("cls", CLASSES)
def test_singular_inverses_raise_nothing(cls):
    zero = ~cls.__new__(cls)
    assert all(math.isnan(f) for f in fields(zero))
    if cls is Transform2D:
        flat = ~cls.scaling(Vec2(2, 0))
        assert math.isnan(flat.x.x) and math.isinf(flat.y.y)
    else:
        flat = ~cls.scaling(Vec3(2, 3, 0))
        assert math.isnan(flat.x.x) and math.isinf(flat.z.z)


# --- refused operands ----------------------------------------------------------------------------


def typed_error(parameter, expected, given):
    return f"Argument '{parameter}' has incorrect type (expected vornik._vornik.{expected}, got {given})"


@pytest.mark.parametrize(
    "op, left, right, message",
    [
        (operator.mul, Transform2D(), Vec2i(1, 2), typed_error("other", "Vec2", "vornik._vornik.Vec2i")),
        (operator.mul, Transform2D(), 2, typed_error("other", "Vec2", "int")),
        (operator.mul, Transform2D(), None, typed_error("other", "Vec2", "NoneType")),
        (operator.mul, Transform2D(), Vec3(), typed_error("other", "Vec2", "vornik._vornik.Vec3")),
        (operator.mul, Transform2D(), Transform2D(), typed_error("other", "Vec2", "vornik._vornik.Transform2D")),
        (operator.mul, Transform3D(), Vec3i(), typed_error("other", "Vec3", "vornik._vornik.Vec3i")),
        (operator.matmul, Transform2D(), Vec2(), typed_error("other", "Transform2D", "vornik._vornik.Vec2")),
        (operator.matmul, Transform2D(), Transform3D(), typed_error("other", "Transform2D", "vornik._vornik.Transform3D")),
        (operator.matmul, Transform3D(), None, typed_error("other", "Transform3D", "NoneType")),
        (operator.imatmul, Transform2D(), 2, typed_error("other", "Transform2D", "int")),
        (operator.imatmul, Transform3D(), Transform2D(), typed_error("other", "Transform3D", "vornik._vornik.Transform2D")),
    ],
)
def test_typed_operands(op, left, right, message):
    with pytest.raises(TypeError) as e:
        op(left, right)
    assert str(e.value) == message
    assert entries(e.value) == []


@pytest.mark.parametrize("cls", CLASSES)
def test_failed_in_place_composition_changes_nothing(cls):
    t = cls(*[k / 7 for k in range(1, NFIELDS[cls] + 1)])
    before = fields(t)
    for bad in (VEC[cls](5), None, 3, (Transform2D if cls is Transform3D else Transform3D)()):
        with pytest.raises(TypeError):
            t @= bad
        assert fields(t) == before


@pytest.mark.parametrize("cls", CLASSES)
def test_transform_on_the_right_only_is_the_interpreters(cls):
    t = cls()
    name = f"vornik._vornik.{cls.__name__}"
    with pytest.raises(TypeError, match=rf"^unsupported operand type\(s\) for \*: 'int' and '{name}'$"):
        2 * t
    with pytest.raises(TypeError, match=rf"^unsupported operand type\(s\) for @: 'list' and '{name}'$"):
        [] @ t


class Matmul:
    def __matmul__(self, other):
        return "left"


def test_a_left_operand_handles_its_own_operators():
    assert Matmul() @ Transform2D() == "left"


# --- t(x) ----------------------------------------------------------------------------------------


@pytest.mark.parametrize("cls", CLASSES)
def test_call_dispatch_and_arguments(cls):
    t = cls.scaling(VEC[cls](2))
    name = cls.__name__
    vec = VEC[cls].__name__
    prefix = f"The 2th parameter expected {vec} | {name}, got "
    other_vec = Vec2i(1, 2) if cls is Transform2D else Vec3i(1, 2, 3)
    for call, message in (
        (lambda: t(None), prefix + "None"),
        (lambda: t(other_vec), prefix + repr(other_vec)),
        (lambda: t("a"), prefix + "a"),
        (lambda: t(1.5), prefix + "1.5"),
        (lambda: t(VEC[cls](), VEC[cls]()), "__call__() takes exactly 1 positional argument (2 given)"),
        (lambda: t(), "__call__() takes exactly 1 positional argument (0 given)"),
        (lambda: t(v=VEC[cls]()), "__call__() got an unexpected keyword argument 'v'"),
        (lambda: t(**{1: 2}), "__call__() keywords must be strings"),
    ):
        with pytest.raises(TypeError) as e:
            call()
        assert e.value.args == (message,)
        assert entries(e.value) == [f"vornik._vornik.{name}.__call__"]
