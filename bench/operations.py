"""The operation rows of the benchmark table.

A row names one operation and, per column, the statement(s) that perform it.
Where a library offers several idioms for the same operation, all are listed
and the table reports the fastest, so a vornik figure is always compared with
the best way a peer offers.  Statements are templates: `{args}` becomes the
scalar components `x0, x1, x2` of the group's dimension, `{unpack}` the targets
`u0, u1, u2`, `{perm}` the reversed component letters (`zyx`) and `{dim}` the
dimension.  The operands (see libraries.py) are:

    a, b   two different vectors       b2  a vector equal to a (another object)
    n      a vector a few ulps from a  e   a tiny vector for in-place steps
    s      a scalar                    x0.. scalar components
    p, q   the first two (three) components of a as a smaller vector
    k      a vector of the other kind (int components in a float group, floats in an int one)
    c, d, c2, cn   the same roles for complex numbers
    f, g, f2, fn   the same roles for floats (ints in integer groups)
    t, t2  tuples (in vector groups), transforms (in transform groups)
    u      a second transform          v   a vector to transform
    ta, ta2  pyglm's affine-only matrices (dmat3x2, dmat4x3) equal to t
    m0..   a transform's numbers, column by column (`{nums}`; `{square}` and
           `{rows}` with the square matrix's constant row, by columns and by rows)
    col0.. its columns as vectors (`{cols}`), hcol0.. as the square matrix's (`{hcols}`)
    many   a list of MANY distinct objects like a (t); manya: pyglm's affine-only ones

`{tail}` is the scalar components after the first two (`x2` or `x2, x3`).

A cell may also be a dict from group kind ("float", "int", "transform") to
statements, for operations spelt differently per kind.  A row whose statement
handles `per` objects (the MANY of a list) shows the time per object, and
pastes its statement `unroll` times per loop pass instead of the harness's
setting.  New rows (swizzles, pickling, transforms) are added here; nothing
else changes.
"""

from __future__ import annotations

from dataclasses import dataclass, field

from libraries import MANY

FLOAT, INT, TRANSFORM = "float", "int", "transform"
VECTOR = frozenset({FLOAT, INT})


@dataclass(frozen=True)
class Row:
    name: str
    kinds: frozenset
    cells: dict
    dims: frozenset = frozenset({2, 3, 4})
    note: str = ""
    notes: dict = field(default_factory=dict)  # per column
    per: int = 1  # objects handled by one statement; the table shows the time per object
    unroll: int | None = None  # copies per loop pass, if not the harness's

    def statements(self, column: str, kind: str) -> list[str]:
        cell = self.cells.get(column)
        if isinstance(cell, dict):
            cell = cell.get(kind)
        if cell is None:
            return []
        return [cell] if isinstance(cell, str) else list(cell)


def row(name, kinds=VECTOR, dims=(2, 3, 4), note="", notes=None, per=1, unroll=None, **cells):
    cells = {("float/int" if k == "scalar" else k): v for k, v in cells.items()}
    return Row(name, frozenset(kinds), cells, frozenset(dims), note, notes or {}, per, unroll)


# vector groups pickle `a`, transform groups `t`
_PICKLE = {FLOAT: "loads(dumps(a))", INT: "loads(dumps(a))", TRANSFORM: "loads(dumps(t))"}
# pyglm also as its affine-only matrix `ta` (dmat3x2, dmat4x3) where that is faster
_PICKLE_GLM = dict(_PICKLE, **{TRANSFORM: ["loads(dumps(t))", "loads(dumps(ta))"]})

# copy.copy of the same objects
_COPY = {FLOAT: "CP(a)", INT: "CP(a)", TRANSFORM: "CP(t)"}
_COPY_GLM = dict(_COPY, **{TRANSFORM: ["CP(t)", "CP(ta)"]})

# A list of MANY objects at once, as a program saves or copies them: pickled
# with protocol 5 (the pickler's memo then writes each global once) and
# loaded, or deep-copied; one statement takes milliseconds, so it is not
# unrolled.
_PICKLE_MANY = "loads(dumps(many, 5))"
_PICKLE_MANY_GLM = {FLOAT: _PICKLE_MANY, INT: _PICKLE_MANY,
                    TRANSFORM: [_PICKLE_MANY, "loads(dumps(manya, 5))"]}
_DEEPCOPY_MANY = "DC(many)"
_DEEPCOPY_MANY_GLM = {FLOAT: _DEEPCOPY_MANY, INT: _DEEPCOPY_MANY,
                      TRANSFORM: [_DEEPCOPY_MANY, "DC(manya)"]}
_MANY_NOTES = {"numpy": "not timed: numpy holds many vectors in one array, not in a list of arrays"}

ROWS = (
    # Construction
    row("new from scalars", vornik="C({args})", pyglm="C({args})", pygame="C({args})",
        numpy=["C(({args},))", "C([{args}])"], complex="K(x0, x1)", tuple="({args},)"),
    row("new from one scalar", vornik="C(s)", pyglm="C(s)", pygame="C(s)",
        numpy="full({dim}, s)"),
    row("new from vector", vornik="C(a)", pyglm="C(a)", pygame="C(a)",
        numpy=["C(a)", "a.copy()"]),
    row("new from other kind", vornik="C(k)", pyglm="C(k)", numpy="k.astype(D)",
        note="Vec3(Vec3i), and Vec3i(Vec3), which truncates; the peers' conversions likewise"),
    row("new from xy + scalars", dims=(3, 4), vornik="C(p, {tail})", pyglm="C(p, {tail})",
        numpy="concatenate((p, ({tail},)))"),
    row("new from xyz + w", dims=(4,), vornik="C(q, x3)", pyglm="C(q, x3)",
        numpy="concatenate((q, (x3,)))"),
    # Arithmetic
    row("a + b", vornik="a + b", pyglm="a + b", pygame="a + b", numpy="a + b",
        complex="c + d", scalar="f + g"),
    row("a - b", vornik="a - b", pyglm="a - b", pygame="a - b", numpy="a - b",
        complex="c - d", scalar="f - g"),
    row("a * b (elementwise)", vornik="a * b", pyglm="a * b", pygame="a.elementwise() * b",
        numpy="a * b", scalar="f * g"),
    row("a + scalar", vornik="a + s", pyglm="a + s", numpy="a + s", complex="c + s",
        scalar="f + s"),
    row("a * scalar", vornik="a * s", pyglm="a * s", pygame="a * s", numpy="a * s",
        complex="c * s", scalar="f * s"),
    row("a / scalar", vornik="a / s", pyglm="a / s", pygame={FLOAT: "a / s"},
        numpy={FLOAT: "a / s", INT: "a // s"}, complex="c / s",
        scalar={FLOAT: "f / s", INT: "f // s"},
        notes={"numpy": "int64 arrays: a // s (floors, vornik truncates)",
               "float/int": "ints: f // s"}),
    row("a += b", vornik="a += e", pyglm="a += e", pygame="a += e", numpy="a += e",
        complex="c += d", scalar="f += g",
        note="in place for vornik, pygame and numpy; complex, float and int rebind"),
    row("-a", vornik="-a", pyglm="-a", pygame="-a", numpy="-a", complex="-c", scalar="-f"),
    # Products and metrics
    row("dot", vornik="a @ b", pyglm=["a @ b", "dot(a, b)"], pygame="a.dot(b)",
        numpy=["a @ b", "dot(a, b)"]),
    row("cross", dims=(3,), vornik="a ^ b", pyglm="cross(a, b)", pygame="a.cross(b)",
        numpy="cross(a, b)"),
    row("length", vornik="a.length", pyglm="length(a)", pygame="a.length()",
        numpy=["norm(a)", "sqrt(a @ a)"], complex="A(c)"),
    row("length_sqr", vornik="a.length_sqr", pyglm="length2(a)", pygame="a.length_squared()",
        numpy="a @ a"),
    row("normalized", kinds=(FLOAT,), vornik="a.normalized", pyglm="normalize(a)",
        pygame="a.normalize()", numpy=["a / norm(a)", "a / sqrt(a @ a)"]),
    row("distance a | b", vornik="a | b", pyglm="distance(a, b)", pygame="a.distance_to(b)",
        numpy=["norm(a - b)", "sqrt((a - b) @ (a - b))"], complex="A(c - d)"),
    row("distance_to", vornik="a.distance_to(b)", pyglm="distance(a, b)",
        pygame="a.distance_to(b)", numpy=["norm(a - b)", "sqrt((a - b) @ (a - b))"],
        complex="A(c - d)"),
    row("distance_sqr_to", vornik="a.distance_sqr_to(b)", pyglm="distance2(a, b)",
        pygame="a.distance_squared_to(b)", numpy="(a - b) @ (a - b)"),
    # Components and items
    row("read a.x", vornik="a.x", pyglm="a.x", pygame="a.x", numpy="a[0]",
        complex="c.real", tuple="t[0]"),
    row("write a.x = s", vornik="a.x = s", pyglm="a.x = s", pygame="a.x = s",
        numpy="a[0] = s"),
    row("read a[1]", vornik="a[1]", pyglm="a[1]", pygame="a[1]", numpy="a[1]", tuple="t[1]"),
    row("write a[1] = s", vornik="a[1] = s", pyglm="a[1] = s", pygame="a[1] = s",
        numpy="a[1] = s"),
    row("unpack", vornik="{unpack} = a", pyglm="{unpack} = a", pygame="{unpack} = a",
        numpy="{unpack} = a", tuple="{unpack} = t"),
    row("list(a)", vornik="L(a)", pyglm="L(a)", pygame="L(a)", numpy=["L(a)", "a.tolist()"],
        tuple="L(t)"),
    # Comparison, hashing, text
    row("a == b2 (equal)", vornik="a == b2", pyglm="a == b2", pygame="a == b2",
        numpy=["array_equal(a, b2)", "(a == b2).all()"], complex="c == c2",
        scalar="f == f2", tuple="t == t2"),
    row("hash", vornik="H(a)", pyglm="H(a)", complex="H(c)", scalar="H(f)", tuple="H(t)"),
    row("repr", vornik="R(a)", pyglm="R(a)", pygame="R(a)", numpy="R(a)", complex="R(c)",
        scalar="R(f)", tuple="R(t)"),
    row("is_close", vornik="a.is_close(n)", pyglm="gall(equal(a, n, eps))",
        numpy=["allclose(a, n)", "isclose(a, n).all()"], complex="cisclose(c, cn)",
        scalar="isclose(f, fn)",
        note="peers test an absolute (pyglm) or their own relative+absolute (numpy) "
             "tolerance; complex and float use cmath/math.isclose"),
    # Swizzles
    row("swizzle read a.xy", vornik="a.xy", pyglm="a.xy", pygame="a.xy", numpy="a[:2]",
        notes={"numpy": "a view, not a copy"}),
    row("swizzle read reversed", vornik="a.{perm}", pyglm="a.{perm}", pygame="a.{perm}",
        numpy="a[::-1]", notes={"numpy": "a view, not a copy"}),
    row("swizzle write reversed", vornik="a.{perm} = b", pyglm="a.{perm} = b",
        pygame="a.{perm} = b", numpy="a[::-1] = b"),
    # Transforms
    row("identity T()", kinds=(TRANSFORM,), vornik="C()", pyglm=["C()", "A()"], numpy="eye(N)"),
    row("copy T(t)", kinds=(TRANSFORM,), vornik="C(t)", pyglm=["C(t)", "A(ta)"], numpy="t.copy()"),
    row("from numbers T(xx, ...)", kinds=(TRANSFORM,), vornik="C({nums})",
        pyglm=["C({square})", "A({nums})"], numpy="C({rows})"),
    row("from columns T(x, y, ...)", kinds=(TRANSFORM,), vornik="C({cols})",
        pyglm=["C({hcols})", "A({cols})"], numpy="column_stack(({hcols}))"),
    row("apply t * v", kinds=(TRANSFORM,), vornik="t * v", pyglm="t * v", numpy="m @ v + o"),
    row("apply t(v)", kinds=(TRANSFORM,), vornik="t(v)"),
    row("v * t", kinds=(TRANSFORM,), vornik="v * t",
        note="vornik only: the point relative to the origin, times the transposed linear part"),
    row("compose t @ u", kinds=(TRANSFORM,), vornik="t @ u", pyglm="t * u", numpy="t @ u"),
    row("invert ~t", kinds=(TRANSFORM,), vornik="~t", pyglm=["affineInverse(t)", "inverse(t)"],
        numpy="inv(t)"),
    row("translating", kinds=(TRANSFORM,), vornik="TR(tv)", pyglm="translate(tv)"),
    row("rotating", kinds=(TRANSFORM,), dims=(3,), vornik="ROT(axis, angle)",
        pyglm="rotate(angle, axis)"),
    row("rotating (2D)", kinds=(TRANSFORM,), dims=(2,), vornik="ROT(angle)",
        pyglm="rotate(angle)", notes={"pyglm": "returns a single-precision mat3"}),
    row("t == t2 (equal)", kinds=(TRANSFORM,), vornik="t == t2", pyglm=["t == t2", "ta == ta2"],
        numpy="array_equal(t, t2)"),
    row("hash t", kinds=(TRANSFORM,), vornik="H(t)", pyglm=["H(t)", "H(ta)"]),
    row("repr t", kinds=(TRANSFORM,), vornik="R(t)", pyglm=["R(t)", "R(ta)"], numpy="R(t)"),
    # Pickling
    row("pickle round trip", kinds=(FLOAT, INT, TRANSFORM),
        vornik=_PICKLE, pyglm=_PICKLE_GLM, pygame=_PICKLE, numpy=_PICKLE,
        complex="loads(dumps(c))", scalar="loads(dumps(f))", tuple="loads(dumps(t))"),
    row("copy.copy", kinds=(FLOAT, INT, TRANSFORM),
        vornik=_COPY, pyglm=_COPY_GLM, pygame=_COPY, numpy=_COPY,
        complex="CP(c)", scalar="CP(f)", tuple="CP(t)",
        note="vornik copies through __reduce__ and its reconstructor; "
             "pyglm, pygame and numpy have a __copy__ of their own"),
    row(f"pickle round trip, list of {MANY}", kinds=(FLOAT, INT, TRANSFORM), per=MANY, unroll=1,
        vornik=_PICKLE_MANY, pyglm=_PICKLE_MANY_GLM, pygame=_PICKLE_MANY,
        complex=_PICKLE_MANY, scalar=_PICKLE_MANY, tuple=_PICKLE_MANY, notes=_MANY_NOTES,
        note=f"ns per object: loads(dumps(list, 5)) of a list of {MANY} distinct objects, "
             f"divided by {MANY}"),
    row(f"copy.deepcopy, list of {MANY}", kinds=(FLOAT, INT, TRANSFORM), per=MANY, unroll=1,
        vornik=_DEEPCOPY_MANY, pyglm=_DEEPCOPY_MANY_GLM, pygame=_DEEPCOPY_MANY,
        complex=_DEEPCOPY_MANY, scalar=_DEEPCOPY_MANY, tuple=_DEEPCOPY_MANY,
        note=f"ns per object: copy.deepcopy of the same list, divided by {MANY}; numpy not timed"),
)
