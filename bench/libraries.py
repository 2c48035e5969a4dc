"""The libraries compared, and the operands each one is timed with.

A *group* is one vornik class (Vec3, Vec2i, Transform3D, ...) together with
what stands in for it in each other column: `glm.dvec3`, `pygame.math.Vector3`,
a float64 numpy array of three elements, and the interpreter's own floors.

`namespace(group, column)` returns the locals a statement of that column is
timed with, or raises `Unavailable` when the column has nothing for the group
(the library is not installed, or vornik does not have the class yet).  Every
entry is built separately, so one failing entry (a vornik method that does not
exist yet, say) only removes that name, and the statements that use it show
"-" in the table.
"""

from __future__ import annotations

import cmath
import copy
import functools
import importlib
import math
import os
import pickle
from dataclasses import dataclass

os.environ.setdefault("PYGAME_HIDE_SUPPORT_PROMPT", "1")


class Unavailable(Exception):
    """The column has nothing to offer for this group."""


@functools.cache
def load(name):
    """The module, or None when it is not installed.  Imported on first use only,
    so that profiling one column does not load (and run threads of) the others."""
    try:
        return importlib.import_module(name)
    except ImportError:
        return None


@dataclass(frozen=True)
class Column:
    name: str
    role: str  # "subject", "peer" or "floor"


COLUMNS = (
    Column("vornik", "subject"),
    Column("pyglm", "peer"),
    Column("pygame", "peer"),
    Column("numpy", "peer"),
    Column("complex", "floor"),
    Column("float/int", "floor"),
    Column("tuple", "floor"),
)


@dataclass(frozen=True)
class Group:
    name: str  # the vornik class
    kind: str  # "float", "int" or "transform"
    dim: int

    @property
    def letters(self) -> str:
        return "xyzw"[: self.dim]

    def fields(self) -> dict:
        """Text pasted into statement templates."""
        d = self.dim
        # A transform's numbers m0, m1, ... are its fields column by column;
        # the square matrices of pyglm (by columns) and numpy (by rows) add
        # the constant last row.
        columns = [[f"m{c * d + r}" for r in range(d)] for c in range(d + 1)]
        square = [[*col, "1.0" if c == d else "0.0"] for c, col in enumerate(columns)]
        return {
            "args": ", ".join(f"x{i}" for i in range(d)),
            "tail": ", ".join(f"x{i}" for i in range(2, d)),
            "unpack": ", ".join(f"u{i}" for i in range(d)),
            "perm": self.letters[::-1],
            "dim": str(d),
            "nums": ", ".join(n for col in columns for n in col),
            "square": ", ".join(n for col in square for n in col),
            "rows": "(" + ", ".join("(" + ", ".join(r) + ")" for r in zip(*square)) + ")",
            "cols": ", ".join(f"col{c}" for c in range(d + 1)),
            "hcols": ", ".join(f"hcol{c}" for c in range(d + 1)),
        }


GROUPS = (
    Group("Vec3", "float", 3),
    Group("Vec2", "float", 2),
    Group("Vec4", "float", 4),
    Group("Vec3i", "int", 3),
    Group("Vec2i", "int", 2),
    Group("Vec4i", "int", 4),
    Group("Transform3D", "transform", 3),
    Group("Transform2D", "transform", 2),
)

# Component values: not round numbers, so no cached or special-cased objects.
_FLOATS = (1.5, -2.25, 3.125, 0.875)
_OTHER_FLOATS = (0.5, 4.0, -1.75, 2.5)
_INTS = (1234, -5678, 9012, -3456)
_OTHER_INTS = (345, 678, -901, 234)
# A transform's fields, column by column.
_FIELDS = tuple(0.375 + 0.25 * i for i in range(12))

# The length of the lists that the rows on many objects pickle and copy.
MANY = 10_000


def _fresh(value):
    """An equal number that is a different object from `value`."""
    return type(value)(str(value))


class _Builder:
    """Collects namespace entries; an entry whose factory raises is left out."""

    def __init__(self):
        self.names: dict = {}
        self.missing: dict = {}

    def add(self, name, factory):
        try:
            self.names[name] = factory()
        except Exception as exc:  # noqa: BLE001 - any failure just drops the entry
            self.missing[name] = f"{type(exc).__name__}: {exc}"

    def common(self):
        self.names.update(H=hash, R=repr, L=list, loads=pickle.loads, dumps=pickle.dumps,
                          CP=copy.copy, DC=copy.deepcopy)

    def many(self, name, make):
        """`name`: a list of MANY distinct objects, each made by make()."""
        self.add(name, lambda: [make() for _ in range(MANY)])


def _scalars(b: _Builder, g: Group):
    values = _INTS if g.kind == "int" else _FLOATS
    for i in range(g.dim):
        b.names[f"x{i}"] = _fresh(values[i])
    b.names["s"] = 3 if g.kind == "int" else 2.5


def _transform_operands(b: _Builder, g: Group, vec, square_vec):
    """m0, m1, ...: the fields; col0, col1, ...: the same as vectors of the
    dimension, hcol0, hcol1, ...: as columns of the square matrix."""
    n = g.dim * (g.dim + 1)
    for i in range(n):
        b.names[f"m{i}"] = _fresh(_FIELDS[i])
    for c in range(g.dim + 1):
        column = _FIELDS[c * g.dim: (c + 1) * g.dim]
        if vec is not None:
            b.add(f"col{c}", lambda: vec(*column))
        if square_vec is not None:
            b.add(f"hcol{c}", lambda: square_vec(*column, 1.0 if c == g.dim else 0.0))


def _vector_operands(b: _Builder, g: Group, make, smaller=None, other_kind=None, many=True):
    """a, b: two different vectors; b2: equal to a; n: a few ulps from a; e: tiny step;
    many (unless `many` is false): a list of MANY vectors equal to a.  `smaller(dim)`
    makes the vector of that dimension and the same kind (p: the first two components
    of a, q: the first three), `other_kind` the vector of the other kind (k)."""
    if g.kind == "int":
        base, other = _INTS[: g.dim], _OTHER_INTS[: g.dim]
        near, tiny = base, (0,) * g.dim
    else:
        base, other = _FLOATS[: g.dim], _OTHER_FLOATS[: g.dim]
        near = tuple(v * (1 + 1e-12) for v in base)
        tiny = (1e-9,) * g.dim
    b.add("a", lambda: make(*base))
    b.add("b", lambda: make(*other))
    b.add("b2", lambda: make(*base))
    b.add("n", lambda: make(*near))
    b.add("e", lambda: make(*tiny))
    if many:
        b.many("many", lambda: make(*base))
    if smaller is not None:
        for name, dim in (("p", 2), ("q", 3)):
            if dim < g.dim:
                b.add(name, lambda: smaller(dim)(*base[:dim]))
    if other_kind is not None:
        # values the other kind's constructor takes: ints for an integer
        # vector, and floats with a fraction for a float one to truncate
        values = _FLOATS if g.kind == "int" else _INTS
        b.add("k", lambda: other_kind(*values[: g.dim]))


def _vornik(g: Group) -> dict:
    vornik = load("vornik._vornik")
    if vornik is None:
        raise Unavailable("vornik is not installed")
    cls = getattr(vornik, g.name, None)
    if cls is None:
        raise Unavailable(f"vornik has no {g.name} yet")
    b = _Builder()
    b.common()
    b.names["C"] = cls
    _scalars(b, g)
    if g.kind == "transform":
        vec = getattr(vornik, f"Vec{g.dim}", None)
        b.names["V"] = vec
        _transform_operands(b, g, vec, None)
        b.add("v", lambda: vec(*_FLOATS[: g.dim]))
        b.add("tv", lambda: vec(*_OTHER_FLOATS[: g.dim]))
        b.add("TR", lambda: cls.translating)
        b.add("ROT", lambda: cls.rotating)
        b.add("angle", lambda: 0.5)
        if g.dim == 3:
            b.add("axis", lambda: vec(0.0, 0.0, 1.0))
            b.add("t", lambda: cls.rotating(vec(0.0, 0.0, 1.0), 0.5, vec(*_FLOATS[:3])))
            b.add("u", lambda: cls.scaling(vec(*_OTHER_FLOATS[:3])))
        else:
            b.add("t", lambda: cls.rotating(0.5, vec(*_FLOATS[:2])))
            b.add("u", lambda: cls.scaling(vec(*_OTHER_FLOATS[:2])))
        b.add("t2", lambda: cls(b.names["t"]))
        b.many("many", lambda: cls(b.names["t"]))
        return b.names
    suffix = "i" if g.kind == "int" else ""
    _vector_operands(b, g, cls, smaller=lambda dim: getattr(vornik, f"Vec{dim}{suffix}"),
                     other_kind=getattr(vornik, f"Vec{g.dim}{'' if suffix else 'i'}"))
    return b.names


def _pyglm(g: Group) -> dict:
    glm = load("glm")
    if glm is None:
        raise Unavailable("pyglm is not installed")
    b = _Builder()
    b.common()
    _scalars(b, g)
    for fn in ("dot cross length length2 normalize distance distance2 equal "
               "translate rotate inverse affineInverse").split():
        b.names[fn] = getattr(glm, fn)
    b.names["gall"] = glm.all
    b.names["eps"] = 1e-9
    if g.kind == "transform":
        vec = getattr(glm, f"dvec{g.dim}")
        mat = glm.dmat4 if g.dim == 3 else glm.dmat3
        b.names["C"] = mat
        _transform_operands(b, g, vec, getattr(glm, f"dvec{g.dim + 1}"))
        b.add("v", lambda: vec(*_FLOATS[: g.dim]))
        b.add("tv", lambda: vec(*_OTHER_FLOATS[: g.dim]))
        b.add("angle", lambda: 0.5)
        if g.dim == 3:
            b.add("axis", lambda: glm.dvec3(0.0, 0.0, 1.0))
            b.add("t", lambda: glm.rotate(glm.translate(glm.dvec3(*_FLOATS[:3])), 0.5,
                                          glm.dvec3(0.0, 0.0, 1.0)))
            b.add("u", lambda: glm.scale(glm.dvec3(*_OTHER_FLOATS[:3])))
        else:
            b.add("t", lambda: glm.translate(glm.dvec2(*_FLOATS[:2]))
                  * glm.dmat3(glm.rotate(0.5)))
            b.add("u", lambda: glm.scale(glm.dvec2(*_OTHER_FLOATS[:2])))
        b.add("t2", lambda: mat(b.names["t"]))
        # The affine part alone, 3 (4) columns of 2 (3) rows: the same numbers
        # as a vornik transform, and faster than the square matrix where it
        # offers the operation at all.
        affine = glm.dmat4x3 if g.dim == 3 else glm.dmat3x2
        b.names["A"] = affine
        b.add("ta", lambda: affine(b.names["t"]))
        b.add("ta2", lambda: affine(b.names["t"]))
        b.many("many", lambda: mat(b.names["t"]))
        b.many("manya", lambda: affine(b.names["t"]))
        return b.names
    prefix, other = ("i64vec", "dvec") if g.kind == "int" else ("dvec", "i64vec")
    cls = getattr(glm, f"{prefix}{g.dim}")
    b.names["C"] = cls
    _vector_operands(b, g, cls, smaller=lambda dim: getattr(glm, f"{prefix}{dim}"),
                     other_kind=getattr(glm, f"{other}{g.dim}"))
    return b.names


def _pygame(g: Group) -> dict:
    pygame_math = load("pygame.math")
    if pygame_math is None:
        raise Unavailable("pygame-ce is not installed")
    if g.kind != "float" or g.dim == 4:
        raise Unavailable("pygame has float Vector2 and Vector3 only")
    cls = getattr(pygame_math, f"Vector{g.dim}")
    b = _Builder()
    b.common()
    b.names["C"] = cls
    _scalars(b, g)
    _vector_operands(b, g, cls)
    return b.names


def _numpy(g: Group) -> dict:
    np = load("numpy")
    if np is None:
        raise Unavailable("numpy is not installed")
    b = _Builder()
    b.common()
    _scalars(b, g)
    b.names.update(
        C=np.array, dot=np.dot, cross=np.cross, norm=np.linalg.norm, inv=np.linalg.inv,
        sqrt=np.sqrt, full=np.full, eye=np.eye, array_equal=np.array_equal,
        allclose=np.allclose, isclose=np.isclose, concatenate=np.concatenate,
        column_stack=np.column_stack,
    )
    if g.kind == "transform":
        n = g.dim + 1
        _transform_operands(b, g, None, lambda *c: np.array(c))
        b.add("v", lambda: np.array(_FLOATS[: g.dim]))
        b.add("t", lambda: _np_affine(g.dim, 0.5, _FLOATS[: g.dim]))
        b.add("u", lambda: np.diag([*_OTHER_FLOATS[: g.dim], 1.0]))
        b.add("m", lambda: b.names["t"][: g.dim, : g.dim].copy())
        b.add("o", lambda: b.names["t"][: g.dim, g.dim].copy())
        b.add("t2", lambda: b.names["t"].copy())
        b.names["N"] = n
        return b.names
    dtype, other = (np.int64, np.float64) if g.kind == "int" else (np.float64, np.int64)
    b.names["D"] = dtype
    _vector_operands(b, g, lambda *c: np.array(c, dtype=dtype),
                     smaller=lambda dim: lambda *c: np.array(c, dtype=dtype),
                     other_kind=lambda *c: np.array(c, dtype=other), many=False)
    return b.names


def _np_affine(dim, angle, origin):
    m = load("numpy").eye(dim + 1)
    c, s = math.cos(angle), math.sin(angle)
    m[:2, :2] = [[c, -s], [s, c]]
    m[:dim, dim] = origin
    return m


def _complex(g: Group) -> dict:
    if g.kind != "float":
        raise Unavailable("complex stands in for float vectors only")
    b = _Builder()
    b.common()
    _scalars(b, g)
    b.names.update(K=complex, A=abs, cisclose=cmath.isclose)
    b.names["c"] = complex(_FLOATS[0], _FLOATS[1])
    b.names["d"] = complex(_OTHER_FLOATS[0], _OTHER_FLOATS[1])
    b.names["c2"] = complex(_fresh(_FLOATS[0]), _FLOATS[1])
    b.names["cn"] = complex(_FLOATS[0] * (1 + 1e-12), _FLOATS[1] * (1 + 1e-12))
    b.many("many", lambda: complex(_FLOATS[0], _FLOATS[1]))
    return b.names


def _scalar(g: Group) -> dict:
    if g.kind == "transform":
        raise Unavailable("no scalar stands in for a transform")
    b = _Builder()
    b.common()
    _scalars(b, g)
    values, others = (_INTS, _OTHER_INTS) if g.kind == "int" else (_FLOATS, _OTHER_FLOATS)
    b.names["f"] = _fresh(values[0])
    b.names["g"] = _fresh(others[0])
    b.names["f2"] = _fresh(values[0])
    b.names["fn"] = values[0] if g.kind == "int" else values[0] * (1 + 1e-12)
    b.names["isclose"] = math.isclose
    b.many("many", lambda: _fresh(values[0]))
    return b.names


def _tuple(g: Group) -> dict:
    if g.kind == "transform":
        raise Unavailable("no tuple stands in for a transform")
    b = _Builder()
    b.common()
    _scalars(b, g)
    values = _INTS if g.kind == "int" else _FLOATS
    b.names["t"] = tuple(_fresh(v) for v in values[: g.dim])
    b.names["t2"] = tuple(_fresh(v) for v in values[: g.dim])
    b.many("many", lambda: tuple(_fresh(v) for v in values[: g.dim]))
    return b.names


_FACTORIES = {
    "vornik": _vornik,
    "pyglm": _pyglm,
    "pygame": _pygame,
    "numpy": _numpy,
    "complex": _complex,
    "float/int": _scalar,
    "tuple": _tuple,
}


def namespace(group: Group, column: Column) -> dict:
    return _FACTORIES[column.name](group)


def class_label(group: Group, column: Column) -> str:
    """What stands in for the group in this column, for the table's headings."""
    g = group
    if column.name == "vornik":
        return g.name
    if column.name == "pyglm":
        if g.kind == "transform":
            return "dmat4|dmat4x3" if g.dim == 3 else "dmat3|dmat3x2"
        return f"{'i64vec' if g.kind == 'int' else 'dvec'}{g.dim}"
    if column.name == "pygame":
        return f"Vector{g.dim}" if g.kind == "float" and g.dim < 4 else "-"
    if column.name == "numpy":
        if g.kind == "transform":
            return f"float64[{g.dim + 1},{g.dim + 1}]"
        return f"{'int64' if g.kind == 'int' else 'float64'}[{g.dim}]"
    if column.name == "complex":
        return "complex" if g.kind == "float" else "-"
    if column.name == "float/int":
        return {"float": "float", "int": "int"}.get(g.kind, "-")
    if column.name == "tuple":
        return f"tuple[{g.dim}]" if g.kind != "transform" else "-"
    return "-"
