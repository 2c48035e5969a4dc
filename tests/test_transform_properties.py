"""Transform properties: the columns, the determinant, and the rotation and scale of Transform2D."""

import math

import pytest

from entries import entries
from reference import fields, same_values
from vornik import Transform2D, Transform3D, Vec2, Vec2i, Vec3, Vec3i

CLASSES = [Transform2D, Transform3D]
VEC = {Transform2D: Vec2, Transform3D: Vec3}
COLUMNS = {Transform2D: ["x", "y", "origin"], Transform3D: ["x", "y", "z", "origin"]}
NFIELDS = {Transform2D: 6, Transform3D: 12}


def test_identity_and_zero():
    t = Transform2D()
    assert (t.x, t.y, t.origin) == (Vec2(1, 0), Vec2(0, 1), Vec2(0, 0))
    assert (t.determinant, t.rotation, t.scale) == (1.0, 0.0, Vec2(1, 1))
    assert Transform3D().determinant == 1.0
    z = Transform2D.__new__(Transform2D)
    assert (z.determinant, z.rotation) == (0.0, 0.0) and same_values(tuple(z.scale), (0.0, 0.0))
    assert Transform3D.__new__(Transform3D).determinant == 0.0


@pytest.mark.parametrize("cls", CLASSES)
def test_columns_are_independent_copies_at_full_precision(cls):
    t = cls()
    for k, name in enumerate(COLUMNS[cls]):
        column = getattr(t, name)
        assert type(column) is VEC[cls] and column is not getattr(t, name)
        column += 5
        assert getattr(t, name) == cls()[k]
        value = VEC[cls](k + 1) / 3  # beyond double precision
        setattr(t, name, value)
        value += 1
        assert getattr(t, name) - VEC[cls](k + 1) / 3 == VEC[cls]()
    assert [getattr(t, n) for n in COLUMNS[cls]] == [VEC[cls](k + 1) / 3 for k in range(len(COLUMNS[cls]))]


def test_determinant():
    assert Transform2D(1, 2, 3, 4, 5, 6).determinant == 1 * 4 - 2 * 3
    assert Transform3D(2, 0, 0, 0, 3, 0, 0, 0, 4, 9, 9, 9).determinant == 24
    assert Transform3D(1, 2, 3, 4, 5, 6, 7, 8, 10, 0, 0, 0).determinant == -3
    assert math.isnan(Transform2D(math.nan, 0, 0, 1, 0, 0).determinant)
    assert Transform2D(1, 0, 0, 1, math.nan, math.inf).determinant == 1.0


@pytest.mark.parametrize(
    "t, scale, rotation",
    [
        (Transform2D(1, 0, 0, -1, 0, 0), (1.0, -1.0), 0.0),
        (Transform2D(-1, 0, 0, 1, 0, 0), (1.0, -1.0), math.pi),
        (Transform2D(1, 0, 2, 0, 0, 0), (1.0, 0.0), 0.0),  # parallel columns
        (Transform2D(3, 4, 0, 2, 0, 0), (5.0, 2.0), math.atan2(4, 3)),
        (Transform2D(0, -2, 5, 0, 0, 0), (2.0, 5.0), -math.pi / 2),
        (Transform2D(-0.0, -0.0, 1, 1, 0, 0), (0.0, 0.0), -math.pi),  # atan2's signed zeros
        (Transform2D(1, 0, math.inf, 0, 0, 0), (1.0, math.nan), 0.0),  # zero determinant, infinite length
    ],
)
def test_scale_and_rotation_read(t, scale, rotation):
    assert same_values(tuple(t.scale), scale)
    assert t.rotation == pytest.approx(rotation, abs=0)


def test_scale_write():
    t = Transform2D()
    t.scale = Vec2(2, 3)
    assert fields(t) == (2, 0, 0, 3, 0, 0)
    flat = Transform2D(0, 0, 0, 2, 7, 8)
    flat.scale = Vec2(4, 5)
    assert all(math.isnan(c) for c in flat.x) and flat.y == Vec2(0, 5) and flat.origin == Vec2(7, 8)
    reflected = Transform2D(1, 0, 0, -1, 0, 0)
    reflected.scale = reflected.scale  # the sign of the y scale is applied, not undone
    assert same_values(tuple(reflected.y), (-0.0, 1.0)) and reflected.determinant == 1.0
    negative = Transform2D(3, 4, 0, 1, 0, 0)
    negative.scale = Vec2(-10, 1)
    assert negative.x == Vec2(-6, -8)


def test_rotation_write():
    t = Transform2D(2, 0, 0, -3, 5, 6)
    t.rotation = math.pi / 2
    assert t.x.is_close(Vec2(0, 2), abs_tol=1e-15) and t.y.is_close(Vec2(3, 0), abs_tol=1e-15)
    assert t.determinant == pytest.approx(-6) and t.origin == Vec2(5, 6)
    u = Transform2D(3, 4, 1, 1, 0, 0)
    u.rotation = 4.0
    assert u.rotation == pytest.approx(4.0 - 2 * math.pi)
    assert u.scale.is_close(Vec2(5, -(2**0.5)))  # the determinant keeps its sign
    parallel = Transform2D(1, 0, 2, 0, 0, 0)
    parallel.rotation = 1.0
    assert parallel.y == Vec2(0, 0) and parallel.x.is_close(Vec2(math.cos(1), math.sin(1)))
    zero_x = Transform2D(0, 0, 0, 1, 0, 0)
    zero_x.rotation = 1.0
    assert zero_x.x == Vec2(0, 0)
    for bad in (math.nan, math.inf):
        w = Transform2D(1, 2, 3, 4, 5, 6)
        w.rotation = bad
        assert all(math.isnan(c) for c in fields(w)[:4]) and w.origin == Vec2(5, 6)
    v = Transform2D()
    v.rotation = 1
    assert v.rotation == 1.0


class FloatRaises:
    def __float__(self):
        raise ArithmeticError("no float")


@pytest.mark.parametrize("cls", CLASSES)
def test_refused_values_change_nothing(cls):
    t = cls(*[k + 0.25 for k in range(NFIELDS[cls])])
    before = fields(t)
    others = [None, 1, (1, 2), Vec2i() if cls is Transform2D else Vec3i(), Vec3() if cls is Transform2D else Vec2()]
    names = COLUMNS[cls] + (["scale"] if cls is Transform2D else [])
    for name in names:
        for bad in others:
            with pytest.raises(TypeError) as e:
                setattr(t, name, bad)
            expected = f"vornik._vornik.{VEC[cls].__name__}"
            assert str(e.value).startswith(f"Argument 'value' has incorrect type (expected {expected}, got ")
            assert entries(e.value) == []
        with pytest.raises(NotImplementedError, match="^__del__$"):
            delattr(t, name)
    if cls is Transform2D:
        for bad, error in (("x", TypeError), (FloatRaises(), ArithmeticError), (2**1024, OverflowError)):
            with pytest.raises(error) as e:
                t.rotation = bad
            assert entries(e.value) == ["vornik._vornik.Transform2D.rotation.__set__"]
        with pytest.raises(NotImplementedError, match="^__del__$"):
            del t.rotation
    for action in (lambda: setattr(t, "determinant", 1.0), lambda: delattr(t, "determinant")):
        with pytest.raises(AttributeError):
            action()
    assert fields(t) == before
