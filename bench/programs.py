"""Whole programs: short workloads written the way each library is used.

The rows of operations.py time one operation at a time.  A program does what
a user's loop does: many operations, the interpreter's own work between them
(loop, unpacking, list and dict traffic), and the allocations that come with
it.  Each workload below is written once per column in that library's own
idiom; where a library offers several natural ways, all are timed and the
fastest is reported, as in the operation rows.

    particles    2000 particles, 50 steps of `v += g * dt; p += v * dt` and
                 the speed `v.length` summed (Vec2)
    bounding box the corners of the box around 10000 points (Vec3)
    Life step    one generation of Conway's Life on a sparse set of about
                 2000 live cells: every cell plus its 8 neighbour offsets,
                 counted (Vec2i)
    polygon      2000 points through a rotation and a translation (Transform2D)
    mesh         2000 points through a rotation about an axis and a
                 translation (Transform3D)

Columns: vornik, pyglm and pygame keep one object per vector; numpy works on
whole arrays (its natural idiom for these jobs, a different way of
programming, so it gets a ratio of its own); complex (2D only) and plain
tuples of floats or ints are the interpreter's floors.

Every column starts from the same numbers.  Before anything is timed, every
idiom's result is compared with the tuple floor's: integers and sets exactly,
floats to a relative 1e-9 (vornik keeps 80-bit components, the others
double).  A difference is an error of the benchmark and stops the run.

One run is one call of the program.  Programs that move their points in
place (particles) keep moving them from run to run: every run does the same
work on slightly different numbers.
"""

from __future__ import annotations

import cmath
import math
import random
from collections import Counter
from dataclasses import dataclass
from typing import Any, Callable

from harness import Loop, TimedRow
from libraries import Unavailable, load

COLUMNS = ("vornik", "pyglm", "pygame", "numpy", "complex", "tuple")
OBJECT_PEERS = ("pyglm", "pygame")  # one object per vector, like vornik
REFERENCE = "tuple"

PARTICLES, STEPS, DT, GRAVITY = 2000, 50, 0.01, (0.0, -9.81)
BOX_POINTS = 10_000
LIFE_SIDE = 64
POLYGON_POINTS = 2000
MESH_POINTS = 2000
ANGLE = 0.7
OFFSET_2D = (3.0, -2.0)
AXIS = (1 / 3, 2 / 3, 2 / 3)
OFFSET_3D = (1.0, -2.0, 3.0)


@dataclass(frozen=True)
class Entry:
    """One column of one program: fresh input, the idioms, and their result
    made plain (tuples, lists and sets of Python numbers) for the check."""

    data: Callable[[], tuple]
    idioms: tuple[Callable, ...]
    plain: Callable[[Any], Any]


def _vornik(cls):
    vornik = load("vornik._vornik")
    if vornik is None:
        raise Unavailable("vornik is not installed")
    if not hasattr(vornik, cls):
        raise Unavailable(f"vornik has no {cls} yet")
    return vornik


def _lib(module, dist):
    lib = load(module)
    if lib is None:
        raise Unavailable(f"{dist} is not installed")
    return lib


def _vectors(vs):
    return [tuple(v) for v in vs]


def _complexes(cs):
    return [(c.real, c.imag) for c in cs]


def _rows(array):
    return [tuple(r) for r in array.tolist()]


def spelt(template, **spellings):
    """One program text, made into one function per spelling of its `{expr}`:
    where libraries differ in a single expression, the program is written
    once.  The functions are named after the keys."""
    made = []
    for name, expr in spellings.items():
        scope = {"math": math}
        exec(compile(template.format(name=name, expr=expr), f"<program {name}>", "exec"), scope)
        made.append(scope[name])
    return tuple(made)


# --- particles ---------------------------------------------------------------

# `length` is whatever the library measures a vector with, passed in.
BY_ATTRIBUTE, BY_FUNCTION, BY_METHOD = spelt("""
def {name}(ps, vs, g, dt, steps, length):
    total = 0.0
    for _ in range(steps):
        for p, v in zip(ps, vs):
            v += g * dt
            p += v * dt
            total += {expr}
    return total, ps
""", particles_attribute="v.length", particles_function="length(v)", particles_method="v.length()")

PARTICLES_NUMPY = spelt("""
def {name}(P, V, g, dt, steps, np):
    total = 0.0
    for _ in range(steps):
        V += g * dt
        P += V * dt
        total += float({expr}.sum())
    return total, P
""", particles_numpy_sqrt="np.sqrt((V * V).sum(axis=1))",
    particles_numpy_hypot="np.hypot(V[:, 0], V[:, 1])",
    particles_numpy_norm="np.linalg.norm(V, axis=1)")


def particles_complex(ps, vs, g, dt, steps):
    total = 0.0
    for _ in range(steps):
        for i, v in enumerate(vs):
            v += g * dt
            vs[i] = v
            ps[i] += v * dt
            total += abs(v)
    return total, ps


def particles_tuple(ps, vs, g, dt, steps):
    gx, gy = g
    total = 0.0
    for _ in range(steps):
        for i, ((px, py), (vx, vy)) in enumerate(zip(ps, vs)):
            vx += gx * dt
            vy += gy * dt
            vs[i] = vx, vy
            ps[i] = px + vx * dt, py + vy * dt
            total += math.hypot(vx, vy)
    return total, ps


class Program:
    """A workload: the name that picks it (-k), the vornik class it is about
    (-g), the label of its row; each column it runs in is a method named
    after the column, returning its Entry (or several)."""

    def __init__(self, name, group, size):
        self.name, self.group = name, group
        self.label = f"{name} ({group}, {size})"


class Particles(Program):
    def __init__(self):
        super().__init__("particles", "Vec2", f"{PARTICLES} x {STEPS} steps")

    @staticmethod
    def start():
        rnd = random.Random(1)
        ps = [(rnd.uniform(-100, 100), rnd.uniform(0, 100)) for _ in range(PARTICLES)]
        vs = [(rnd.uniform(-5, 5), rnd.uniform(-5, 5)) for _ in range(PARTICLES)]
        return ps, vs

    def _objects(self, make, length, idioms):
        def data():
            ps, vs = self.start()
            return [make(*p) for p in ps], [make(*v) for v in vs], make(*GRAVITY), DT, STEPS, length
        return Entry(data, idioms, lambda r: (r[0], _vectors(r[1])))

    def vornik(self):
        return self._objects(_vornik("Vec2").Vec2, None, (BY_ATTRIBUTE,))

    def pyglm(self):
        glm = _lib("glm", "pyglm")
        return self._objects(glm.dvec2, glm.length, (BY_FUNCTION,))

    def pygame(self):
        vec = _lib("pygame.math", "pygame-ce").Vector2
        return self._objects(vec, vec.length, (BY_METHOD, BY_FUNCTION))

    def numpy(self):
        np = _lib("numpy", "numpy")

        def data():
            ps, vs = self.start()
            return np.array(ps), np.array(vs), np.array(GRAVITY), DT, STEPS, np
        return Entry(data, PARTICLES_NUMPY, lambda r: (r[0], _rows(r[1])))

    def complex(self):
        def data():
            ps, vs = self.start()
            return [complex(*p) for p in ps], [complex(*v) for v in vs], complex(*GRAVITY), DT, STEPS
        return Entry(data, (particles_complex,), lambda r: (r[0], _complexes(r[1])))

    def tuple(self):
        def data():
            ps, vs = self.start()
            return ps, vs, GRAVITY, DT, STEPS
        return Entry(data, (particles_tuple,), lambda r: (r[0], list(r[1])))


# --- bounding box ------------------------------------------------------------

def box_unzip(points, make):
    xs, ys, zs = zip(*points)
    return make(min(xs), min(ys), min(zs)), make(max(xs), max(ys), max(zs))


def box_components(points, make):
    return (make(min(p.x for p in points), min(p.y for p in points), min(p.z for p in points)),
            make(max(p.x for p in points), max(p.y for p in points), max(p.z for p in points)))


def box_fold(points, lower, upper):
    lo = hi = points[0]
    for p in points:
        lo = lower(lo, p)
        hi = upper(hi, p)
    return lo, hi


def box_numpy(points):
    return points.min(axis=0), points.max(axis=0)


class BoundingBox(Program):
    def __init__(self):
        super().__init__("bounding box", "Vec3", f"{BOX_POINTS} points")

    @staticmethod
    def points():
        rnd = random.Random(2)
        return [(rnd.uniform(-50, 50), rnd.uniform(-20, 80), rnd.uniform(-1, 1))
                for _ in range(BOX_POINTS)]

    def _objects(self, make, folds=None):
        entry = Entry(lambda: ([make(*p) for p in self.points()], make),
                      (box_unzip, box_components), _vectors)
        if folds is None:
            return entry
        fold = Entry(lambda: ([make(*p) for p in self.points()], *folds), (box_fold,), _vectors)
        return entry, fold

    def vornik(self):
        return self._objects(_vornik("Vec3").Vec3)

    def pyglm(self):
        glm = _lib("glm", "pyglm")
        return self._objects(glm.dvec3, (glm.min, glm.max))

    def pygame(self):
        return self._objects(_lib("pygame.math", "pygame-ce").Vector3)

    def numpy(self):
        np = _lib("numpy", "numpy")
        return Entry(lambda: (np.array(self.points()),), (box_numpy,),
                     lambda r: [tuple(a.tolist()) for a in r])

    def tuple(self):
        return Entry(lambda: (self.points(), lambda *c: c), (box_unzip,), list)


# --- Life step on an integer grid ---------------------------------------------

NEIGHBOURS = tuple((dx, dy) for dy in (-1, 0, 1) for dx in (-1, 0, 1) if dx or dy)


def life_objects(live, offsets):
    counts = Counter(c + d for c in live for d in offsets)
    return {c for c, n in counts.items() if n == 3 or n == 2 and c in live}


def life_tuple(live, offsets):
    counts = Counter((x + dx, y + dy) for x, y in live for dx, dy in offsets)
    return {c for c, n in counts.items() if n == 3 or n == 2 and c in live}


def life_numpy(grid, np):
    # grid: 0/1 cells with an empty border one cell wide, so the next
    # generation fits; each neighbour count is a shifted view of the padding.
    padded = np.pad(grid, 1)
    h, w = grid.shape
    counts = sum(padded[1 + dy:1 + dy + h, 1 + dx:1 + dx + w] for dx, dy in NEIGHBOURS)
    return (counts == 3) | (grid.astype(bool) & (counts == 2))


class Life(Program):
    def __init__(self):
        super().__init__("Life step", "Vec2i", f"{LIFE_SIDE}x{LIFE_SIDE} cells half alive")

    @staticmethod
    def cells():
        rnd = random.Random(3)
        return {(x, y) for x in range(LIFE_SIDE) for y in range(LIFE_SIDE) if rnd.random() < 0.5}

    def _objects(self, make, plain):
        return Entry(lambda: ({make(*c) for c in self.cells()}, [make(*d) for d in NEIGHBOURS]),
                     (life_objects,), lambda r: {plain(c) for c in r})

    def vornik(self):
        return self._objects(_vornik("Vec2i").Vec2i, tuple)

    def pyglm(self):
        return self._objects(_lib("glm", "pyglm").i64vec2, tuple)

    def numpy(self):
        np = _lib("numpy", "numpy")

        def data():
            grid = np.zeros((LIFE_SIDE + 2, LIFE_SIDE + 2), dtype=np.int8)
            for x, y in self.cells():
                grid[y + 1, x + 1] = 1
            return grid, np

        def plain(r):
            ys, xs = r.nonzero()
            return {(int(x) - 1, int(y) - 1) for x, y in zip(xs, ys)}
        return Entry(data, (life_numpy,), plain)

    def complex(self):
        return self._objects(complex, lambda c: (int(c.real), int(c.imag)))

    def tuple(self):
        return Entry(lambda: (self.cells(), NEIGHBOURS), (life_tuple,), set)


# --- polygon and mesh through a transform --------------------------------------

def apply_mul(points, t):
    return [t * p for p in points]


def apply_call(points, t):
    return [t(p) for p in points]


def apply_map(points, t):
    return list(map(t, points))


# pygame turns each point itself: `rotate` is its rotate_rad, `axis` only in 3D.
ROTATED = spelt("""
def {name}(points, rotate, angle, axis, offset):
    return [{expr} + offset for p in points]
""", rotated_method="p.rotate_rad(angle)", rotated_function="rotate(p, angle)",
    rotated_method_3d="p.rotate_rad(angle, axis)", rotated_function_3d="rotate(p, angle, axis)")


def rotate_complex(points, turn, offset):
    return [p * turn + offset for p in points]


def apply_numpy(points, linear, offset):
    return points @ linear.T + offset


def apply_tuple_2d(points, m, offset):
    (a, b), (c, d) = m
    ox, oy = offset
    return [(a * x + b * y + ox, c * x + d * y + oy) for x, y in points]


def apply_tuple_3d(points, m, offset):
    (a, b, c), (d, e, f), (g, h, i) = m
    ox, oy, oz = offset
    return [(a * x + b * y + c * z + ox, d * x + e * y + f * z + oy, g * x + h * y + i * z + oz)
            for x, y, z in points]


def rotation_matrix(dim):
    """The rotation by ANGLE (about AXIS in 3D), rows of doubles."""
    c, s = math.cos(ANGLE), math.sin(ANGLE)
    if dim == 2:
        return ((c, -s), (s, c))
    x, y, z = AXIS
    t = 1 - c
    return ((c + x * x * t, x * y * t - z * s, x * z * t + y * s),
            (x * y * t + z * s, c + y * y * t, y * z * t - x * s),
            (x * z * t - y * s, y * z * t + x * s, c + z * z * t))


class Moved(Program):
    """Points through a rotation followed by a translation."""

    def __init__(self, dim):
        self.dim = dim
        self.count = POLYGON_POINTS if dim == 2 else MESH_POINTS
        self.offset = OFFSET_2D if dim == 2 else OFFSET_3D
        super().__init__("polygon" if dim == 2 else "mesh", f"Transform{dim}D", f"{self.count} points")

    def points(self):
        rnd = random.Random(4 + self.dim)
        if self.dim == 2:
            return [(r * math.cos(a), r * math.sin(a))
                    for a, r in ((2 * math.pi * k / self.count, rnd.uniform(5, 10))
                                 for k in range(self.count))]
        return [tuple(rnd.uniform(-10, 10) for _ in range(3)) for _ in range(self.count)]

    def vornik(self):
        vornik = _vornik(self.group)
        vec = getattr(vornik, f"Vec{self.dim}")
        cls = getattr(vornik, self.group)
        if self.dim == 2:
            t = cls.rotating(ANGLE, vec(*self.offset))
        else:
            t = cls.rotating(vec(*AXIS), ANGLE, vec(*self.offset))
        return Entry(lambda: ([vec(*p) for p in self.points()], t),
                     (apply_mul, apply_call, apply_map), _vectors)

    def pyglm(self):
        glm = _lib("glm", "pyglm")
        vec = glm.dvec2 if self.dim == 2 else glm.dvec3
        if self.dim == 2:
            m = glm.rotate(glm.translate(glm.dmat3(), vec(*self.offset)), ANGLE)
        else:
            m = glm.rotate(glm.translate(vec(*self.offset)), ANGLE, vec(*AXIS))
        return Entry(lambda: ([vec(*p) for p in self.points()], m), (apply_mul,), _vectors)

    def pygame(self):
        pm = _lib("pygame.math", "pygame-ce")
        vec = pm.Vector2 if self.dim == 2 else pm.Vector3
        axis = vec(*AXIS) if self.dim == 3 else None
        return Entry(lambda: ([vec(*p) for p in self.points()], vec.rotate_rad, ANGLE, axis,
                              vec(*self.offset)),
                     ROTATED[:2] if self.dim == 2 else ROTATED[2:], _vectors)

    def numpy(self):
        np = _lib("numpy", "numpy")
        return Entry(lambda: (np.array(self.points()), np.array(rotation_matrix(self.dim)),
                              np.array(self.offset)), (apply_numpy,), _rows)

    def complex(self):
        if self.dim != 2:
            raise Unavailable("complex stands in for 2D points only")
        return Entry(lambda: ([complex(*p) for p in self.points()], cmath.rect(1.0, ANGLE),
                              complex(*self.offset)), (rotate_complex,), _complexes)

    def tuple(self):
        apply = apply_tuple_2d if self.dim == 2 else apply_tuple_3d
        return Entry(lambda: (self.points(), rotation_matrix(self.dim), self.offset), (apply,), list)


PROGRAMS = (Particles(), BoundingBox(), Life(), Moved(2), Moved(3))


# --- checking --------------------------------------------------------------------

def entries(program, column) -> tuple[Entry, ...]:
    """The column's entries of the program (a column may have entries with
    different inputs); Unavailable when it has none."""
    make = getattr(program, column, None)
    if make is None:
        raise Unavailable(f"{column} has no natural idiom for this program")
    found = make()
    return found if isinstance(found, tuple) else (found,)


def same(a, b, rel=1e-9) -> bool:
    """Equal within the check's tolerance; containers element by element."""
    if isinstance(a, (set, frozenset)) or isinstance(b, (set, frozenset)):
        return a == b
    if isinstance(a, (tuple, list)) and isinstance(b, (tuple, list)):
        return len(a) == len(b) and all(same(x, y, rel) for x, y in zip(a, b))
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return math.isclose(a, b, rel_tol=rel, abs_tol=rel)
    return False


class WrongResult(AssertionError):
    """An idiom's result differs from the reference: the benchmark is wrong."""


def checked(program, column, reference) -> list[tuple[Callable, tuple]]:
    """(idiom, timing input) of every idiom of the column, each checked first
    on fresh input against the reference result."""
    out = []
    for entry in entries(program, column):
        for idiom in entry.idioms:
            result = entry.plain(idiom(*entry.data()))
            if not same(result, reference):
                raise WrongResult(f"{program.name}: {column} {idiom.__name__} differs from "
                                  f"{REFERENCE}: {_first_difference(result, reference)}")
            out.append((idiom, entry.data()))
    return out


def reference_result(program):
    entry = entries(program, REFERENCE)[0]
    return entry.plain(entry.idioms[0](*entry.data()))


def _first_difference(a, b):
    if isinstance(a, (tuple, list)) and isinstance(b, (tuple, list)) and len(a) == len(b):
        for i, (x, y) in enumerate(zip(a, b)):
            if not same(x, y):
                return f"[{i}] {_first_difference(x, y)}"
    if isinstance(a, set) and isinstance(b, set):
        return f"{len(a ^ b)} elements in one set only, e.g. {sorted(a ^ b)[:3]}"
    return f"{a!r} != {b!r}"


# --- timing ----------------------------------------------------------------------

def prepare(program) -> TimedRow:
    """The program's row: the loops of every idiom of every column, each
    checked first; a column without an idiom holds the reason."""
    reference = reference_result(program)
    base, owners, labels, loops = {}, [], [], []
    for column in COLUMNS:
        try:
            pairs = checked(program, column, reference)
        except Unavailable as exc:
            base[column] = {"reason": str(exc)}
            continue
        base[column] = {}
        for idiom, data in pairs:
            loops.append(Loop("run(*data)", {"run": idiom, "data": data}, 1))
            owners.append(column)
            labels.append(idiom.__name__)
    return TimedRow(base, owners, labels, loops, key="idiom")
