"""translate_ip, rotate_ip and scale_ip, and their copying twins translated, rotated and scaled."""

import math

import pytest

from entries import entries
from reference import fields
from vornik import Transform2D, Transform3D, Vec2, Vec2i, Vec3, Vec3i

CLASSES = [Transform2D, Transform3D]
VEC = {Transform2D: Vec2, Transform3D: Vec3}
NFIELDS = {Transform2D: 6, Transform3D: 12}
AXIS = Vec3(1, -2, 0.5)


def busy(cls):
    """A transform with every field nonzero and beyond double precision."""
    return cls(*[k + 0.5 for k in range(1, NFIELDS[cls] + 1)]) @ cls.scaling(VEC[cls](1) / 3)


def rotation_args(cls, angle):
    return (AXIS, angle) if cls is Transform3D else (angle,)


def test_translate_replaces_the_origin_in_2d_and_moves_it_in_3d():
    t = Transform2D.translating(Vec2(1, 2))
    assert t.translate_ip(Vec2(3, 4)) is t
    assert t.origin == Vec2(3, 4)
    u = Transform3D.translating(Vec3(1, 2, 3))
    assert u.translate_ip(Vec3(3, 4, 5)) is u
    assert u.origin == Vec3(4, 6, 8)
    assert Transform2D.translating(Vec2(1, 2)).translated(Vec2(3, 4)).origin == Vec2(3, 4)
    assert Transform3D.translating(Vec3(1, 2, 3)).translated(Vec3(3, 4, 5)).origin == Vec3(4, 6, 8)
    r = Transform2D.rotating(0.5)
    assert r.translated(Vec2(1, 1)).x == r.x  # the linear part is untouched


def test_scale_scales_the_origin_in_2d_only():
    t = Transform2D(1, 2, 3, 4, 5, 6)
    assert t.scale_ip(Vec2(10, 100)) is t
    assert fields(t) == (10, 200, 30, 400, 50, 600)
    u = Transform3D(*range(1, 13))
    assert u.scale_ip(Vec3(10, 100, 1000)) is u
    assert fields(u) == (10, 200, 3000, 40, 500, 6000, 70, 800, 9000, 10, 11, 12)
    assert fields(busy(Transform2D).scale_ip(Vec2(0, 0))) == (0.0,) * 6
    zeroed = busy(Transform3D)
    origin = zeroed.origin
    zeroed.scale_ip(Vec3(0, 0, 0))
    assert fields(zeroed)[:9] == (0.0,) * 9 and zeroed.origin == origin


def test_rotate_turns_the_origin_with_the_columns():
    t = Transform2D.translating(Vec2(1, 0))
    assert t.rotate_ip(math.pi / 2) is t
    assert t.origin.is_close(Vec2(0, 1), abs_tol=1e-15)
    assert (t * Vec2(0, 0)).is_close(Vec2(0, 1), abs_tol=1e-15)
    assert Transform3D().rotate_ip(Vec3(0, 0, 1), math.pi / 2) == Transform3D.rotating(Vec3(0, 0, 1), math.pi / 2)


@pytest.mark.parametrize("cls", CLASSES)
@pytest.mark.parametrize("angle", [0.5, -3, math.pi / 2, 1e10])
def test_rotate_composes_the_rotation_after_the_transform(cls, angle):
    t = busy(cls)
    expected = cls(t)
    expected @= cls.rotating(*rotation_args(cls, angle))
    assert t.rotate_ip(*rotation_args(cls, angle)) == expected


@pytest.mark.parametrize("cls", CLASSES)
def test_copying_methods_agree_with_the_in_place_ones(cls):
    t = busy(cls)
    before = fields(t)
    v = VEC[cls](2, -3, 0.25) if cls is Transform3D else Vec2(2, -3)
    for copying, in_place, args in (
        ("translated", "translate_ip", (v,)),
        ("scaled", "scale_ip", (v,)),
        ("rotated", "rotate_ip", rotation_args(cls, 0.75)),
    ):
        copy = getattr(t, copying)(*args)
        assert type(copy) is cls and copy is not t
        assert copy == getattr(cls(t), in_place)(*args)
        assert fields(t) == before


# --- refused arguments ------------------------------------------------------------------------------


def typed_error(parameter, expected, given):
    return f"Argument '{parameter}' has incorrect type (expected vornik._vornik.{expected}, got {given})"


@pytest.mark.parametrize(
    "cls, method, args, message",
    [
        (Transform2D, "translate_ip", (Vec2i(1, 2),), typed_error("translation", "Vec2", "vornik._vornik.Vec2i")),
        (Transform2D, "translated", (Vec3(),), typed_error("translation", "Vec2", "vornik._vornik.Vec3")),
        (Transform2D, "scale_ip", (None,), typed_error("scale", "Vec2", "NoneType")),
        (Transform2D, "scaled", (Vec2i(),), typed_error("scale", "Vec2", "vornik._vornik.Vec2i")),
        (Transform3D, "translate_ip", (Vec3i(),), typed_error("translation", "Vec3", "vornik._vornik.Vec3i")),
        (Transform3D, "scaled", (2,), typed_error("scale", "Vec3", "int")),
        (Transform3D, "rotate_ip", (Vec3i(0, 0, 1), 0.5), typed_error("axis", "Vec3", "vornik._vornik.Vec3i")),
        (Transform3D, "rotated", (None, 0.5), typed_error("axis", "Vec3", "NoneType")),
    ],
)
def test_typed_arguments_change_nothing(cls, method, args, message):
    t = busy(cls)
    before = fields(t)
    with pytest.raises(TypeError) as e:
        getattr(t, method)(*args)
    assert str(e.value) == message
    assert entries(e.value) == []
    assert fields(t) == before


class FloatRaises:
    def __float__(self):
        raise ArithmeticError("no float")


@pytest.mark.parametrize(
    "cls, method, args, error, message",
    [
        (Transform2D, "rotate_ip", ("x",), TypeError, "must be real number, not str"),
        (Transform2D, "rotated", (2**1024,), OverflowError, "int too large to convert to float"),
        (Transform3D, "rotate_ip", (Vec3(0, 0, 1),), TypeError, "rotate_ip() takes exactly 2 positional arguments (1 given)"),
        (Transform3D, "rotated", (AXIS, 1, 2), TypeError, "rotated() takes exactly 2 positional arguments (3 given)"),
        (Transform3D, "rotate_ip", (None, "x"), TypeError, "must be real number, not str"),  # the angle first
        (Transform3D, "rotated", (AXIS, FloatRaises()), ArithmeticError, "no float"),
    ],
)
def test_angle_and_count_errors_change_nothing(cls, method, args, error, message):
    t = busy(cls)
    before = fields(t)
    with pytest.raises(error) as e:
        getattr(t, method)(*args)
    assert str(e.value) == message
    assert entries(e.value) == [f"vornik._vornik.{cls.__name__}.{method}"]
    assert fields(t) == before


def test_keywords_of_the_3d_rotations():
    t = busy(Transform3D)
    for method in ("rotate_ip", "rotated"):
        with pytest.raises(TypeError) as e:
            getattr(t, method)(axis=Vec3(), angle=1)
        assert str(e.value) == f"{method}() got an unexpected keyword argument 'axis'"
        assert entries(e.value) == [f"vornik._vornik.Transform3D.{method}"]
        with pytest.raises(TypeError, match=f"^{method}\\(\\) got an unexpected keyword argument 'angle'$"):
            getattr(t, method)(Vec3(), angle=1)


@pytest.mark.parametrize("cls", CLASSES)
def test_one_argument_methods_leave_the_count_to_the_interpreter(cls):
    t = cls()
    methods = ["translate_ip", "translated", "scale_ip", "scaled"]
    if cls is Transform2D:
        methods += ["rotate_ip", "rotated"]
    for method in methods:
        with pytest.raises(TypeError, match=rf"^{cls.__name__}\.{method}\(\) takes exactly one argument \(0 given\)$"):
            getattr(t, method)()
        with pytest.raises(TypeError, match="takes no keyword arguments"):
            getattr(t, method)(value=1)
