"""A short tour of vornik's types."""

import copy
import math

from vornik import Transform2D, Transform3D, Vec2, Vec2i, Vec3, Vec3i, Vec4

# Construction: scalars and smaller vectors of the same kind, or one whole vector of
# either kind (integers from floats truncate toward zero).
a = Vec3(1, 2, 3)
b = Vec3(Vec2(4, 5), 6)
print("a =", a, " b =", b, " Vec4(a, 1) =", Vec4(a, 1))
print("Vec3i(Vec3(1.9, -1.9, 2.5)) =", Vec3i(Vec3(1.9, -1.9, 2.5)))

# Component-wise arithmetic with vectors and scalars; in-place keeps identity.
print("a + b =", a + b, " a * 2 =", a * 2, " b / a =", b / a, " -a =", -a)
c = a
c += 1
print("after c += 1, a is c:", a is c, a)

# Float components are 80-bit: intermediate results keep more than double precision.
print("(Vec2(1e16, 0) + 1 - 1e16).x =", (Vec2(1e16, 0) + 1 - 1e16).x)

# Integer vectors wrap like machine integers and divide toward zero.
print("Vec2i(2**63 - 1, 0) + 1 =", Vec2i(2**63 - 1, 0) + 1)
print("Vec3i(7, -7, 9) / 2 =", Vec3i(7, -7, 9) / 2)

# Products and measures.
print("a @ b =", a @ b, " a ^ b =", a ^ b, " a | b =", a | b)
print("Vec2(3, 4).length =", Vec2(3, 4).length, " normalized:", Vec2(3, 4).normalized)

# Comparison, closeness, hashing, item access and iteration.
print("Vec2(1, 2) == Vec2(1, 2):", Vec2(1, 2) == Vec2(1, 2))
print("is_close:", Vec2(1, 2).is_close(Vec2(1, 2 + 1e-10)))
print("{Vec3i(1, 2, 3)}:", {Vec3i(1, 2, 3)}, " a[2] =", a[2], " list(b) =", list(b))
x, y, z = b
print("unpacked:", x, y, z)

# Swizzles: two to four of the vector's component letters and o (zero), l (one) make a new vector.
v = Vec3(1, 2, 3)
print("v.zyx =", v.zyx, " v.xy =", v.xy, " v.xyzl =", v.xyzl, " Vec2(5, 6).yxoy =", Vec2(5, 6).yxoy)
print("Vec3i(1, 2, 3).zxl =", Vec3i(1, 2, 3).zxl)
# Permutations of all components can be assigned: the value's x goes where the first letter says.
v.zxy = Vec3(7, 8, 9)
print("after v.zxy = Vec3(7, 8, 9): v =", v)
w = Vec2(1, 2)
w.yx = w
print("after w.yx = w:", w)

# Transforms are stored by columns: the images of the axes, then the origin.
t = Transform2D(2, 0, 0, 3, 5, 6)  # x column (2, 0), y column (0, 3), origin (5, 6)
print("t =")
print(t)
print("t * Vec2(1, 1) =", t * Vec2(1, 1), " determinant:", t.determinant, " scale:", t.scale)

# Composition applies the right operand first; ~ inverts.
turn = Transform2D.rotating(math.pi / 2)
move = Transform2D.translating(Vec2(10, 0))
print("(move @ turn) * Vec2(1, 0) =", (move @ turn) * Vec2(1, 0))
print("(turn @ move) * Vec2(1, 0) =", (turn @ move) * Vec2(1, 0))
print("~t * (t * Vec2(1, 2)) =", ~t * (t * Vec2(1, 2)))

# In place: t @= u applies the old t first, then u; the _ip methods return t.
t @= turn
t.scale_ip(Vec2(0.5, 0.5)).translate_ip(Vec2(1, 1))  # 2D translate_ip sets the origin
print("after @=, scale_ip and translate_ip: rotation", t.rotation, " columns", list(t))

# 3D: a rotation about an axis, followed by a translation (not a pivot).
r = Transform3D.rotating(Vec3(0, 0, 1), math.pi / 2, origin=Vec3(1, 2, 3))
print("r * Vec3(1, 0, 0) =", r * Vec3(1, 0, 0))
print("r == translating(Vec3(1, 2, 3)) @ rotating(Vec3(0, 0, 1), pi / 2):",
      r == Transform3D.translating(Vec3(1, 2, 3)) @ Transform3D.rotating(Vec3(0, 0, 1), math.pi / 2))
# v * r maps back through r's linear part, transposed (the inverse for a rotation).
print("(r * Vec3(1, 0, 0)) * r =", (r * Vec3(1, 0, 0)) * r)

# Copies: the constructor keeps all 80 bits, copy.copy and pickle keep the nearest doubles.
big = Vec2(1e16, 0) + 1
print("(Vec2(big) - 1e16).x =", (Vec2(big) - 1e16).x, " (copy.copy(big) - 1e16).x =", (copy.copy(big) - 1e16).x)
