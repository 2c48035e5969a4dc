"""Transform arithmetic against numpy.longdouble on values drawn by hypothesis:
application, composition, inversion, the determinant, the moves and the
rotation and scale of Transform2D, bit for bit, with every sum grouped as the
transforms group it (products left to right, the origin added last).

Two places pass through double on purpose and are checked so: the columns
read by Transform3D's item access, and the six off-diagonal terms of
Transform3D.rotating.

Fields are stored by columns: x, y, (z,) origin; field i*d + c is component
c of column i.
"""

import numpy as np
import pytest
from hypothesis import given
from hypothesis import strategies as st

from reference import (
    LD,
    assert_components,
    assert_double,
    checked,
    dot,
    exact_components,
    readable_exactly,
    reference_hash,
    significand,
)
from vornik import Transform2D, Transform3D, Vec2, Vec2i, Vec3, Vec3i

CLASSES = [Transform2D, Transform3D]
DIM = {Transform2D: 2, Transform3D: 3}
VEC = {Transform2D: Vec2, Transform3D: Vec3}
IVEC = {Transform2D: Vec2i, Transform3D: Vec3i}


@pytest.fixture(autouse=True, scope="module")
def quiet_numpy():
    # Division by zero, overflow and NaN are values here, not faults.
    with np.errstate(all="ignore"):
        yield


# --- the reference -----------------------------------------------------------------------------


def linear(f, p, comp, d):
    """Component comp of the linear part applied to p: ((p0*x + p1*y) + p2*z)."""
    return dot(p, [f[i * d + comp] for i in range(d)])


def affine(f, p, comp, d):
    return linear(f, p, comp, d) + f[d * d + comp]


def compose(outer, inner, d):
    out = [linear(outer, inner[k * d:(k + 1) * d], comp, d) for k in range(d) for comp in range(d)]
    return out + [affine(outer, inner[d * d:], comp, d) for comp in range(d)]


def determinant(f, d):
    if d == 2:
        xx, xy, yx, yy = f[:4]
        return xx * yy - xy * yx
    xx, xy, xz, yx, yy, yz, zx, zy, zz = f[:9]
    return ((yy * zz - yz * zy) * xx - (zz * xy - zy * xz) * yx) + (yz * xy - yy * xz) * zx


def inverse(f, d):
    if d == 2:
        xx, xy, yx, yy = f[:4]
        i_det = LD(1) / (xx * yy - xy * yx)
        out = [yy * i_det, xy * -i_det, yx * -i_det, xx * i_det]
    else:
        xx, xy, xz, yx, yy, yz, zx, zy, zz = f[:9]
        cox, coy, coz = yy * zz - yz * zy, zy * xz - zz * xy, xy * yz - xz * yy
        i_det = LD(1) / ((xx * cox + yx * coy) + zx * coz)
        out = [cox * i_det, coy * i_det, coz * i_det,
               (zx * yz - yx * zz) * i_det, (zz * xx - zx * xz) * i_det, (xz * yx - yz * xx) * i_det,
               (yx * zy - zx * yy) * i_det, (zx * xy - zy * xx) * i_det, (yy * xx - xy * yx) * i_det]
    return out + [-linear(out, f[d * d:], comp, d) for comp in range(d)]


def transposed(p, f, d):
    """The vectors' v * t."""
    diff = [p[i] - f[d * d + i] for i in range(d)]
    return [dot(diff, f[k * d:(k + 1) * d]) for k in range(d)]


def rotating(d, angle, axis=None):
    """The linear part of rotating, with a zero origin."""
    a = LD(angle)
    if d == 2:
        c, s = np.cos(a), np.sin(a)
        return [c, s, -s, c, LD(0), LD(0)]
    s, c = np.sin(a), np.cos(a)
    ax, ay, az = axis
    f = [LD(0)] * 12
    for i, v in enumerate(axis):
        square = v * v
        f[4 * i] = square + (LD(1) - square) * c
    t = float(LD(1) - c)  # from here on in double precision
    for a_, b_, other, minus, plus in ((ax, ay, az, 3, 1), (ax, az, ay, 2, 6), (ay, az, ax, 7, 5)):
        xyzt = float(a_ * b_) * t
        zyxs = float(other * s)
        f[minus], f[plus] = LD(xyzt - zyxs), LD(xyzt + zyxs)
    return f


# --- values ------------------------------------------------------------------------------------

# Large values of both signs among small ones: in sums of their products the
# grouping decides what is left.
moderate = st.one_of(
    st.floats(min_value=-1e6, max_value=1e6, allow_subnormal=False),
    st.floats(min_value=1e15, max_value=1e25).flatmap(lambda x: st.sampled_from([x, -x])),
    st.sampled_from([0.0, -0.0, 1.0, -1.0, 0.1, 1 / 3, 2.0**-30, 1e12]),
    st.integers(-(2**20), 2**20).map(float),
)


@st.composite
def transforms(draw, cls):
    """A transform and its fields in 80-bit. Most are a product of two, so that
    they carry more than double precision."""
    n = DIM[cls] * (DIM[cls] + 1)
    values = draw(st.lists(moderate, min_size=n, max_size=n))
    t, ref = cls(*values), [LD(v) for v in values]
    if draw(st.integers(0, 3)):
        other = draw(st.lists(moderate, min_size=n, max_size=n))
        t, ref = t @ cls(*other), compose(ref, [LD(v) for v in other], DIM[cls])
    return t, ref


@st.composite
def points(draw, cls):
    """A float vector of the dimension and its components in 80-bit, mostly beyond double precision."""
    values = draw(st.lists(moderate, min_size=DIM[cls], max_size=DIM[cls]))
    divisor = draw(st.sampled_from([1.0, 3.0, 7.0, -0.1]))
    return VEC[cls](*values) / divisor, [LD(v) / LD(divisor) for v in values]


def exact_fields(t):
    """Every 80-bit field of t, read through its column properties."""
    names = ["x", "y", "z", "origin"] if isinstance(t, Transform3D) else ["x", "y", "origin"]
    return [c for name in names for c in exact_components(getattr(t, name))]


def assert_fields(t, ref):
    d = DIM[type(t)]
    for k, name in enumerate(["x", "y", "z", "origin"] if d == 3 else ["x", "y", "origin"]):
        assert_components(getattr(t, name), ref[k * d:(k + 1) * d])


# --- properties --------------------------------------------------------------------------------


@checked
@given(st.data(), st.sampled_from(CLASSES))
def test_transforms_hold_their_reference(data, cls):
    t, ref = data.draw(transforms(cls))
    assert_fields(t, ref)
    assert_fields(cls(t), ref)
    assert_fields(cls(*[getattr(t, n) for n in (["x", "y", "z", "origin"] if cls is Transform3D else ["x", "y", "origin"])]), ref)


@checked
@given(st.data(), st.sampled_from(CLASSES))
def test_application(data, cls):
    t, rt = data.draw(transforms(cls))
    v, rv = data.draw(points(cls))
    d = DIM[cls]
    expected = [affine(rt, rv, comp, d) for comp in range(d)]
    assert_components(t * v, expected)
    assert_components(t(v), expected)
    assert_components(v * t, transposed(rv, rt, d))
    ints = data.draw(st.lists(st.integers(-(2**63), 2**63 - 1), min_size=d, max_size=d))
    assert_components(IVEC[cls](*ints) * t, transposed([LD(i) for i in ints], rt, d))


@checked
@given(st.data(), st.sampled_from(CLASSES))
def test_composition(data, cls):
    t, rt = data.draw(transforms(cls))
    u, ru = data.draw(transforms(cls))
    d = DIM[cls]
    assert_fields(t @ u, compose(rt, ru, d))
    assert_fields(t(u), compose(rt, ru, d))
    target = cls(t)
    target @= u
    assert_fields(target, compose(ru, rt, d))
    target @= target
    assert_fields(target, compose(compose(ru, rt, d), compose(ru, rt, d), d))
    assert_fields(t, rt)


@checked
@given(st.data(), st.sampled_from(CLASSES))
def test_inversion_and_determinant(data, cls):
    t, rt = data.draw(transforms(cls))
    d = DIM[cls]
    assert_fields(~t, inverse(rt, d))
    assert_double(t.determinant, determinant(rt, d))
    assert_fields(t, rt)


@checked
@given(st.data(), st.sampled_from(CLASSES), moderate)
def test_moves(data, cls, angle):
    t, rt = data.draw(transforms(cls))
    v, rv = data.draw(points(cls))
    d = DIM[cls]
    n = d * d
    translated = rt[:n] + (rv if d == 2 else [o + p for o, p in zip(rt[n:], rv)])
    assert_fields(t.translated(v), translated)
    scaled_columns = d + 1 if d == 2 else d
    scaled = [f * rv[i % d] if i // d < scaled_columns else f for i, f in enumerate(rt)]
    assert_fields(t.scaled(v), scaled)
    if d == 2:
        assert_fields(t.rotated(angle), compose(rotating(2, angle), rt, 2))
    else:
        axis, raxis = data.draw(points(cls))
        assert_fields(t.rotated(axis, angle), compose(rotating(3, angle, raxis), rt, 3))


@checked
@given(st.data(), moderate)
def test_static_constructors(data, angle):
    origin, rorigin = data.draw(points(Transform2D))
    assert_fields(Transform2D.rotating(angle, origin), rotating(2, angle)[:4] + rorigin)
    assert_fields(Transform2D.translating(origin), [LD(1), LD(0), LD(0), LD(1)] + rorigin)
    axis, raxis = data.draw(points(Transform3D))
    origin3, rorigin3 = data.draw(points(Transform3D))
    assert_fields(Transform3D.rotating(axis, angle, origin3), rotating(3, angle, raxis)[:9] + rorigin3)
    assert_fields(Transform3D.scaling(axis, origin3),
                  [raxis[0], 0, 0, 0, raxis[1], 0, 0, 0, raxis[2]] + rorigin3)


@checked
@given(st.data())
def test_columns_by_index_of_transform3d_pass_through_double(data):
    t, rt = data.draw(transforms(Transform3D))
    for k in range(4):
        column = rt[3 * k:3 * k + 3]
        assert_components(t[k], [LD(float(c)) for c in column])
        assert_components(list(t)[k], [LD(float(c)) for c in column])
    u, ru = data.draw(transforms(Transform2D))
    for k in range(3):
        assert_components(u[k], ru[2 * k:2 * k + 2])


def length(a, b):
    return np.sqrt(a * a + b * b)


def sign(d):
    return LD(1) if d > 0 else LD(-1) if d < 0 else d if d != d else LD(0)


@checked
@given(st.data(), moderate)
def test_rotation_and_scale_of_transform2d(data, angle):
    t, rt = data.draw(transforms(Transform2D))
    xx, xy, yx, yy = rt[:4]
    sx, sy = length(xx, xy), sign(xx * yy - xy * yx) * length(yx, yy)
    assert_double(t.rotation, np.arctan2(xy, xx))
    assert_components(t.scale, [sx, sy])

    def with_length(column, value):
        k = value / length(*column)
        return [column[0] * k, column[1] * k]

    target = Transform2D(t)
    target.rotation = angle
    c, s = np.cos(LD(angle)), np.sin(LD(angle))
    assert_fields(target, with_length([c, s], sx) + with_length([-s, c], sy) + rt[4:])

    scale, rscale = data.draw(points(Transform2D))
    target = Transform2D(t)
    target.scale = scale
    assert_fields(target, with_length(rt[:2], rscale[0]) + with_length(rt[2:4], rscale[1]) + rt[4:])


@checked
@given(st.data(), st.sampled_from(CLASSES))
def test_hash_and_equality_read_the_80_bit_fields(data, cls):
    t, rt = data.draw(transforms(cls))
    assert hash(t) == reference_hash([significand(f) for f in rt])
    u, ru = data.draw(st.one_of(transforms(cls), st.just((cls(t), rt))))
    assert (t == u) is all(a == b for a, b in zip(rt, ru))
    assert (t != u) is not all(a == b for a, b in zip(rt, ru))
    if readable_exactly(rt):
        assert exact_fields(t) == rt
