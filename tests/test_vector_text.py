"""The text form of the vector classes."""

import struct

import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

from vornik import Vec2, Vec2i, Vec3, Vec3i, Vec4, Vec4i

INF = float("inf")
NAN = float("nan")
ALL_CLASSES = (Vec2, Vec3, Vec4, Vec2i, Vec3i, Vec4i)


@pytest.mark.parametrize(
    "v, text",
    [
        (Vec2(1, 2), "Vec2(1.0, 2.0)"),
        (Vec3(1, 2, 3), "Vec3(1.0, 2.0, 3.0)"),
        (Vec4(), "Vec4(0.0, 0.0, 0.0, 0.0)"),
        (Vec2i(), "Vec2i(0, 0)"),
        (Vec3i(1, -2, 3), "Vec3i(1, -2, 3)"),
        (Vec4i(1, 2, 3, 4), "Vec4i(1, 2, 3, 4)"),
        (Vec2i(-(2**63), 2**63 - 1), "Vec2i(-9223372036854775808, 9223372036854775807)"),
        # Python's own float repr: shortest round-trip text, exponents, inf and nan, signed zero
        (Vec4(0.1, NAN, INF, -0.0), "Vec4(0.1, nan, inf, -0.0)"),
        (Vec2(1e16, 0), "Vec2(1e+16, 0.0)"),
        (Vec3(1e-7, -INF, 1 / 3), "Vec3(1e-07, -inf, 0.3333333333333333)"),
        (Vec2(123456789012345678, 5e-324), "Vec2(1.2345678901234568e+17, 5e-324)"),
        (Vec2(1.7976931348623157e308, -2.5), "Vec2(1.7976931348623157e+308, -2.5)"),
        # 80-bit components are shown rounded to double
        (Vec2(1, 0) + Vec2(1e-17, 0), "Vec2(1.0, 0.0)"),
        (Vec2(1e300, 0) * 1e300, "Vec2(inf, 0.0)"),
        (Vec2(-1e300, 1) * 1e300, "Vec2(-inf, 1e+300)"),
        (Vec2(1e-300, 0) * 1e-300, "Vec2(0.0, 0.0)"),
        (Vec2(-1e-300, 0) * 1e-300, "Vec2(-0.0, 0.0)"),
        (Vec3(1, 2, 3) / 3, "Vec3(0.3333333333333333, 0.6666666666666666, 1.0)"),
    ],
)
def test_repr(v, text):
    assert repr(v) == text
    assert str(v) == text
    assert v.__repr__() == text
    assert format(v, "") == text
    assert f"{v}" == text


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_repr_is_a_method_beside_the_slot(cls):
    method = cls.__dict__["__repr__"]
    assert type(method).__name__ == "method_descriptor"
    assert method.__doc__ is None
    assert cls.__str__ is object.__str__


# Any bit pattern of a double, and decimals of few digits around the exponents
# where repr() switches between fixed and exponent notation.
doubles = st.integers(min_value=0, max_value=2**64 - 1).map(
    lambda bits: struct.unpack("<d", struct.pack("<Q", bits))[0]
)
short_decimals = st.builds(lambda m, e: float(f"{m}e{e}"), st.integers(-(10**17), 10**17), st.integers(-25, 25))


@settings(max_examples=5000, deadline=None)
@given(st.lists(doubles | st.floats() | short_decimals, min_size=4, max_size=4))
def test_float_components_print_like_python_floats(values):
    assert repr(Vec4(*values)) == f"Vec4({', '.join(map(repr, values))})"
    value = values[0]
    assert repr(Vec2(value, -value)) == f"Vec2({value!r}, {-value!r})"


@pytest.mark.parametrize(
    "value",
    [1e16, 1e15, 9999999999999998.0, 1e-4, 1e-5, 0.1, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
     123456789.0, 1.5, 2.0**52, 2.0**53 + 2, 1e22, 1e23, 0.000123, 1234.5678e-10],
)
def test_float_component_text_boundaries(value):
    assert repr(Vec3(value, -value, 1 / value)) == f"Vec3({value!r}, {-value!r}, {1 / value!r})"
