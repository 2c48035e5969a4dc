"""A short tour of vornik's types."""

from vornik import Vec2, Vec2i, Vec3, Vec3i, Vec4

# Construction: scalars, smaller vectors and vectors of the other kind mix freely.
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

# Swizzles: two to four of the letters x, y, z, w, o (zero) and l (one) make a new vector.
v = Vec3(1, 2, 3)
print("v.zyx =", v.zyx, " v.xy =", v.xy, " v.xyzl =", v.xyzl, " Vec2(5, 6).yxoy =", Vec2(5, 6).yxoy)
print("Vec3i(1, 2, 3).zxl =", Vec3i(1, 2, 3).zxl)
# Permutations of all components can be assigned: the value's x goes where the first letter says.
v.zxy = Vec3(7, 8, 9)
print("after v.zxy = Vec3(7, 8, 9): v =", v)
w = Vec2(1, 2)
w.yx = w
print("after w.yx = w:", w)
