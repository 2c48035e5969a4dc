"""Memory per instance: `sys.getsizeof` and what tracemalloc sees over many objects.

`sys.getsizeof` tells the size the object reports for itself; it misses memory
held outside the object (the float objects a tuple refers to, for instance).  The traced figure is the memory
allocated and still held per object while `count` distinct instances are alive,
each built from its own component values, divided by `count`; the list that
holds them is allocated before tracing starts and does not count.  Before
tracing, a few thousand instances are made and kept so that no freelist can
hand out memory that was allocated before tracing began.
"""

from __future__ import annotations

import sys
import tracemalloc

from libraries import _FLOATS, _INTS, Group, load

_DRAIN = 5000


def _transform_makers(group: Group) -> dict:
    """A transform of d dimensions holds d + 1 columns of d numbers: vornik's
    and pyglm's affine matrix (dmat3x2, dmat4x3) those, numpy the square
    float64 matrix of the operation rows."""
    dim = group.dim
    count = dim * (dim + 1)

    def fields(i):
        return [v + i * 0.25 for v in (_FLOATS * 3)[:count]]

    out = {}
    vornik, glm, np = load("vornik._vornik"), load("glm"), load("numpy")
    cls = getattr(vornik, group.name, None) if vornik is not None else None
    if cls is not None:
        out["vornik"] = lambda i: cls(*fields(i))
    if glm is not None:
        gcls = glm.dmat4x3 if dim == 3 else glm.dmat3x2
        out["pyglm"] = lambda i: gcls(*fields(i))
    if np is not None:
        def square(i):
            m = np.eye(dim + 1)
            m[:dim, :] = np.array(fields(i)).reshape(dim + 1, dim).T
            return m
        out["numpy"] = square
    return out


def _makers(group: Group) -> dict:
    """Column name -> function making one instance from a seed number i."""
    if group.kind == "transform":
        return _transform_makers(group)
    dim, kind = group.dim, group.kind
    if kind == "int":
        def comps(i):
            return [v + i for v in _INTS[:dim]]
    else:
        def comps(i):
            return [v + i * 0.25 for v in _FLOATS[:dim]]
    out = {}
    vornik, glm, np = load("vornik._vornik"), load("glm"), load("numpy")
    pygame_math = load("pygame.math")
    cls = getattr(vornik, group.name, None) if vornik is not None else None
    if cls is not None:
        out["vornik"] = lambda i: cls(*comps(i))
    if glm is not None:
        gcls = getattr(glm, f"{'i64vec' if kind == 'int' else 'dvec'}{dim}")
        out["pyglm"] = lambda i: gcls(*comps(i))
    if pygame_math is not None and kind == "float" and dim < 4:
        pcls = getattr(pygame_math, f"Vector{dim}")
        out["pygame"] = lambda i: pcls(*comps(i))
    if np is not None:
        dtype = np.int64 if kind == "int" else np.float64
        out["numpy"] = lambda i: np.array(comps(i), dtype=dtype)
    if kind == "float":
        out["complex"] = lambda i: complex(*comps(i)[:2])
    out["tuple"] = lambda i: tuple(comps(i))
    return out


def _traced_bytes_per_object(make, count: int) -> float:
    keep = [make(i) for i in range(_DRAIN)]  # empties any freelist
    objects = [None] * count
    tracemalloc.start()
    try:
        before = tracemalloc.get_traced_memory()[0]
        for i in range(count):
            objects[i] = make(i + _DRAIN)
        after = tracemalloc.get_traced_memory()[0]
    finally:
        tracemalloc.stop()
    del keep, objects
    return (after - before) / count


def measure(group: Group, count: int) -> dict:
    """Column name -> (getsizeof bytes, traced bytes per object)."""
    out = {}
    for column, make in _makers(group).items():
        out[column] = (sys.getsizeof(make(0)), _traced_bytes_per_object(make, count))
    return out
