"""Small, fast geometry types for CPython 3.12 on x86-64 Linux, from the C++ extension vornik._vornik.

Vec2, Vec3, Vec4: vectors of 80-bit extended-precision float components.
Vec2i, Vec3i, Vec4i: vectors of 64-bit integer components that wrap modulo 2**64.
Transform2D, Transform3D: affine transforms, 2x3 and 3x4 matrices stored by columns.

help() shows no signatures for these classes (their constructors take
positional arguments only); docs/reference.md in the source distribution lists
every constructor form, operator, method and property with what it returns and
raises.
"""

from vornik._vornik import Transform2D, Transform3D, Vec2, Vec2i, Vec3, Vec3i, Vec4, Vec4i

__all__ = ["Vec2", "Vec3", "Vec4", "Vec2i", "Vec3i", "Vec4i", "Transform2D", "Transform3D"]
