"""v * t: a vector times a transform of its dimension, the point less the
origin times the transposed linear part, always a float vector."""

import ctypes
import math
import operator

import pytest

from entries import entries
from vornik import Transform2D, Transform3D, Vec2, Vec2i, Vec3, Vec3i, Vec4, Vec4i

TRANSFORM = {Vec2: Transform2D, Vec2i: Transform2D, Vec3: Transform3D, Vec3i: Transform3D}
RESULT = {Vec2: Vec2, Vec2i: Vec2, Vec3: Vec3, Vec3i: Vec3}


@pytest.mark.parametrize("cls", [Vec2, Vec2i])
def test_examples_2d(cls):
    t = Transform2D.translating(Vec2(1, 1))
    result = cls(3, 4) * t
    assert type(result) is Vec2 and result == Vec2(2, 3)
    quarter = Transform2D(0, 1, -1, 0, 0, 0)
    assert quarter * Vec2(1, 0) == Vec2(0, 1) and cls(0, 1) * quarter == Vec2(1, 0)
    # the transposed linear part is not the inverse when the columns are not unit vectors
    assert cls(1, 1) * Transform2D.scaling(Vec2(2, 2)) == Vec2(2, 2)


@pytest.mark.parametrize("cls", [Vec3, Vec3i])
def test_examples_3d(cls):
    t = Transform3D(*range(1, 10), 1, 1, 1)
    result = cls(2, 2, 2) * t
    assert type(result) is Vec3 and result == Vec3(6, 15, 24)  # the column sums
    r = Transform3D.rotating(Vec3(1, 2, 2) / 3, 0.7, Vec3(1, -2, 3))
    p = Vec3(0.5, 4, -1)
    assert ((r * p) * r).is_close(p)  # orthonormal columns: the point that r maps onto


def test_integer_components_convert_exactly():
    identity = Transform2D()
    assert (Vec2i(2**62 + 1, 0) * identity - 2**62).x == 1.0
    assert (Vec3i(-(2**63), 2**63 - 1, 3) * Transform3D() + 2**63).x == 0.0


@pytest.mark.parametrize("cls", list(TRANSFORM))
def test_operands_unchanged_and_no_check_for_nan(cls):
    t_cls = TRANSFORM[cls]
    n = len(cls())
    v = cls(*range(1, n + 1))
    t = t_cls(*[math.nan] + [1] * (len(t_cls()) * n - 1))
    result = v * t
    assert result is not v and math.isnan(result.x)
    assert tuple(v) == tuple(range(1, n + 1)) and math.isnan(t.x.x)


MUL = {
    Vec2: "The 2th parameter expected Vec2 | float | int | Transform2D, got ",
    Vec3: "The 2th parameter expected Vec3 | float | int | Transform3D, got ",
    Vec2i: "The 2th parameter expected Vec2i | int | Transform2D, got ",
    Vec3i: "The 2th parameter expected Vec3i | int | Transform3D, got ",
    Vec4: "The 2th parameter expected Vec4 | float | int, got ",
    Vec4i: "The 2th parameter expected Vec4i | int, got ",
}
IN_PLACE = {
    Vec2: "The 2th parameter expected Vec2 | float | int, got ",
    Vec3: "The 2th parameter expected Vec3 | float | int, got ",
    Vec2i: "The 2th parameter expected Vec2i | int, got ",
    Vec3i: "The 2th parameter expected Vec3i | int, got ",
}


@pytest.mark.parametrize("cls", list(MUL))
def test_transforms_of_another_dimension_are_refused(cls):
    others = [Transform2D(), Transform3D()]
    if cls in TRANSFORM:
        others.remove(TRANSFORM[cls]())
    for t in others:
        with pytest.raises(TypeError) as e:
            cls() * t
        assert e.value.args == (MUL[cls] + repr(t),)
        assert entries(e.value) == [f"vornik._vornik.{cls.__name__}.__mul__"]


@pytest.mark.parametrize("cls", list(IN_PLACE))
def test_in_place_multiplication_takes_no_transform(cls):
    v = cls(*range(1, len(cls()) + 1))
    alias = v
    t = TRANSFORM[cls]()
    with pytest.raises(TypeError) as e:
        v *= t
    assert e.value.args == (IN_PLACE[cls] + repr(t),)
    assert v is alias and tuple(v) == tuple(range(1, len(cls()) + 1))


_capsule_pointer = ctypes.PYFUNCTYPE(ctypes.c_void_p, ctypes.py_object, ctypes.c_char_p)(
    ("PyCapsule_GetPointer", ctypes.pythonapi)
)


@pytest.mark.parametrize("cls, slot", [(Vec2, 17), (Vec2i, 17), (Vec3, 19), (Vec3i, 19)])
def test_typed_operation(cls, slot):
    address = _capsule_pointer(cls.__dict__["__pyx_vtable__"], None)
    pointer = ctypes.c_void_p.from_address(address + slot * ctypes.sizeof(ctypes.c_void_p)).value
    typed = ctypes.PYFUNCTYPE(ctypes.py_object, ctypes.py_object, ctypes.py_object)(pointer)
    t_cls = TRANSFORM[cls]
    t = t_cls(*[(k * 5 % 7) - 2.5 for k in range(len(t_cls()) * len(cls()))])
    v = cls(*[3, -1, 2][: len(cls())])
    result = typed(v, t)
    assert type(result) is RESULT[cls] and result == v * t


def test_reflected_forms_are_not_this_product():
    t, v = Transform2D(1, 2, 3, 4, 5, 6), Vec2(1, 1)
    assert t * v == Vec2(9, 12) and v * t != t * v
    with pytest.raises(TypeError):
        operator.mul(Vec4(), Transform3D())
