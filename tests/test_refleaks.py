"""Reference leaks: every operation, successful or failing, run many times after
a warm-up, leaves the number of allocated memory blocks where it was.

Released instances are kept on per-class freelists of bounded size. A leaked
instance would silently take a kept one instead of a fresh block, so while an
operation is measured, every freelist is drained: as many instances of each
class as its freelist can hold are kept alive, and a leak then costs a fresh
block per run. Each measurement checks first that the freelists are empty.

The operations are rows of a table: an operation family joins by adding rows
(and its classes join FREELIST_CAPACITY).
"""

import contextlib
import copy
import gc
import operator
import pickle
import sys
import warnings
from dataclasses import dataclass
from typing import Callable

import pytest

import swizzle_rule
from vornik import _vornik as vk

try:
    import _testcapi
except ImportError:
    _testcapi = None

if sys.getallocatedblocks() == 0:  # PYTHONMALLOC=malloc: blocks are not counted
    pytest.skip("the allocator in use does not count blocks", allow_module_level=True)

# How many released instances each class keeps for reuse.
FREELIST_CAPACITY = {
    vk.Vec2: 4096,
    vk.Vec3: 4096,
    vk.Vec4: 4096,
    vk.Vec2i: 4096,
    vk.Vec3i: 4096,
    vk.Vec4i: 4096,
    vk._Vec2iterator: 8,
    vk._Vec3iterator: 8,
    vk._Vec4iterator: 8,
    vk._Vec2iiterator: 8,
    vk._Vec3iiterator: 8,
    vk._Vec4iiterator: 8,
    vk.Transform2D: 1024,
    vk.Transform3D: 1024,
}

WARMUP = 200
RUNS = 2500
# A steady operation keeps no block; a leak of one object per run keeps one
# block per run, less what the interpreter's own freelists hide (tuples keep up
# to 2000 of each size, floats 100).
MAX_KEPT = RUNS // 10


CLASSES = [obj for obj in vars(vk).values() if isinstance(obj, type)]


@pytest.fixture(scope="module", autouse=True)
def frozen_gc():
    """Moves everything alive now out of the collector's sight, so that the
    collections around each measurement look at new objects only."""
    gc.collect()
    gc.freeze()
    yield
    gc.unfreeze()


def blocks_taken_by_new(cls):
    """A new instance of cls and the number of blocks its making took."""
    new = cls.__new__
    before = sys.getallocatedblocks()
    obj = new(cls)
    return obj, sys.getallocatedblocks() - before


@contextlib.contextmanager
def drained_freelists():
    """Keeps every freelist empty for the duration, after checking that it is:
    one more instance of each class takes as many blocks as one of a class
    without a freelist."""
    held = [cls.__new__(cls) for cls in CLASSES for _ in range(FREELIST_CAPACITY[cls])]
    _, fresh = blocks_taken_by_new(object)
    for cls in CLASSES:
        probe, taken = blocks_taken_by_new(cls)
        held.append(probe)
        assert taken == fresh, f"the freelist of {cls.__name__} keeps more than {FREELIST_CAPACITY[cls]}"
    try:
        yield
    finally:
        del held


def blocks_kept(run, runs):
    gc.collect()
    before = sys.getallocatedblocks()
    for _ in range(runs):
        run()
    gc.collect()
    return sys.getallocatedblocks() - before


def assert_no_leak(run):
    with drained_freelists():
        for _ in range(WARMUP):
            run()
        kept = blocks_kept(run, RUNS)
    assert kept < MAX_KEPT, f"{kept} blocks kept after {RUNS} runs"


# --- fresh operands ----------------------------------------------------------
# Every run gets new operand objects, so that a reference leaked to an operand
# keeps that operand alive and shows as a block. (Constants, None, bools and
# small ints are shared or immortal and would hide it.)

_HALF = [0.5]
_MILLION = [10**6]


def fl(k=0):
    """A new float object."""
    return _HALF[0] * (2 * k + 3)


def big(k=0):
    """A new int object, outside the interpreter's cache of small ints."""
    return _MILLION[0] + k


def text(s="abc"):
    """A new str object."""
    return "".join(["<", s, ">"])


class FormatRaises:
    def __format__(self, format_spec):
        raise ValueError("no text")


class FloatRaises(int):
    """An int, so a scalar of the float vectors, whose conversion fails."""

    def __float__(self):
        raise ArithmeticError("no float")


class IntRaises:
    def __int__(self):
        raise ArithmeticError("no int")


class Int(int):
    pass


class Float(float):
    pass


# Conversion hooks that return a new object on every call, so that a result
# the module fails to release shows as a block.


class IntReturnsStr:
    def __int__(self):
        return text("7")


class IntReturnsSubclass:
    def __int__(self):
        return Int(big())


class IntReturnsBeyond64Bits:
    def __int__(self):
        return 2**64 + big()


class IntReturnsBeyond32Bits:
    def __int__(self):
        return 2**31 + big()


class FloatReturnsStr(int):
    """An int, so a scalar of the float vectors, whose conversion gives a str."""

    def __float__(self):
        return text("7.5")


class FloatReturnsSubclass(int):
    def __float__(self):
        return Float(fl())


class FormatReturnsText:
    def __format__(self, format_spec):
        return text("formatted")


class FormatReturnsInt:
    def __format__(self, format_spec):
        return big()


def warnings_ignored(op):
    def run(*args):
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            return op(*args)

    return run


def warnings_as_errors(op):
    def run(*args):
        with warnings.catch_warnings():
            warnings.simplefilter("error")
            return op(*args)

    return run


# --- the table -------------------------------------------------------------------


@dataclass(frozen=True)
class Row:
    name: str
    make: Callable[[], tuple]  # fresh arguments for each run
    op: Callable
    raises: type | tuple | None = None

    def __call__(self):
        args = self.make()
        if self.raises is None:
            self.op(*args)
            return
        try:
            self.op(*args)
        except self.raises:
            pass
        else:
            raise AssertionError(f"{self.name}: {self.raises} not raised")


@dataclass(frozen=True)
class VectorClass:
    cls: type
    dim: int
    is_float: bool
    other: type  # the same dimension, the other element kind
    parts: tuple  # the smaller vectors of the same kind, 2D first

    def new(self, k=0):
        """A new vector with fresh, nonzero components."""
        values = [fl(k + i) if self.is_float else big(k + i) for i in range(self.dim)]
        return self.cls(*values)

    def scalar(self, k=0):
        return fl(k) if self.is_float else big(k)

    def converts_to_str(self):
        """A value whose conversion to a component calls a hook that returns a new str."""
        return FloatReturnsStr(big()) if self.is_float else IntReturnsStr()

    @property
    def name(self):
        return self.cls.__name__


VECTORS = [
    VectorClass(vk.Vec2, 2, True, vk.Vec2i, ()),
    VectorClass(vk.Vec3, 3, True, vk.Vec3i, (vk.Vec2,)),
    VectorClass(vk.Vec4, 4, True, vk.Vec4i, (vk.Vec2, vk.Vec3)),
    VectorClass(vk.Vec2i, 2, False, vk.Vec2, ()),
    VectorClass(vk.Vec3i, 3, False, vk.Vec3, (vk.Vec2i,)),
    VectorClass(vk.Vec4i, 4, False, vk.Vec4, (vk.Vec2i, vk.Vec3i)),
]

BINARY = [operator.add, operator.sub, operator.mul, operator.truediv]
INPLACE = [operator.iadd, operator.isub, operator.imul, operator.itruediv]


def constructor_rows(v):
    cls, n = v.cls, v.dim
    s = v.scalar
    small = v.parts[0] if v.parts else None
    yield Row("no arguments", lambda: (), cls)
    yield Row("Nones", lambda: (None,) * n, cls)
    yield Row("one scalar", lambda: (s(),), cls)
    yield Row("all scalars", lambda: tuple(s(k) for k in range(n)), cls)
    yield Row("scalar subclass", lambda: (Int(big()),), cls)
    yield Row("same class", lambda: (v.new(),), cls)
    yield Row("other kind", lambda: (v.other(*range(1, n + 1)),), cls)
    if small is not None:
        yield Row("2D part then scalars", lambda: (small(s(), s(1)),) + tuple(s(k) for k in range(n - 2)), cls)
        yield Row("scalars then 2D part", lambda: tuple(s(k) for k in range(n - 2)) + (small(s(), s(1)),), cls)
    if n == 4:
        yield Row("3D part then scalar", lambda: (v.parts[1](s(), s(1), s(2)), s(3)), cls)
        yield Row("scalar then 3D part", lambda: (s(), v.parts[1](s(), s(1), s(2))), cls)
        yield Row("two 2D parts", lambda: (small(s(), s(1)), small(s(2), s(3))), cls)
        yield Row("scalar, 2D part, scalar", lambda: (s(), small(s(), s(1)), s(3)), cls)
    yield Row("re-init of a live vector", lambda: (v.new(), s()), lambda obj, x: obj.__init__(x))
    yield Row("__new__ ignores its arguments", lambda: (cls, s(), text()), lambda c, *a: c.__new__(c, *a, key=a[0]))
    yield Row("keyword", lambda: (s(),), lambda x: cls(x=x), TypeError)
    yield Row("non-string keyword", lambda: (s(),), lambda x: cls(**{1: x}), TypeError)
    yield Row("generic type call", lambda: (cls, s()), type.__call__)
    yield Row("generic type call fails", lambda: (cls, s(), text()), type.__call__, TypeError)
    yield Row("too many arguments", lambda: tuple(s(k) for k in range(n + 1)), cls, TypeError)
    yield Row("bad kind (str)", lambda: (text(),), cls, TypeError)
    yield Row("bad kind (text raises)", lambda: (FormatRaises(),), cls, ValueError)
    yield Row("bad kind (text from __format__)", lambda: (FormatReturnsText(),), cls, TypeError)
    yield Row("bad kind (__format__ gives an int)", lambda: (FormatReturnsInt(),), cls, TypeError)
    yield Row("bad kind in last position", lambda: tuple(s(k) for k in range(n - 1)) + (text(),), cls, TypeError)
    yield Row("not None after None", lambda: (None, text()), cls, TypeError)
    yield Row("incomplete form", lambda: (s(), s(1)) if n > 2 else (v.new(), s()), cls, TypeError)
    if v.is_float:
        yield Row("int beyond double", lambda: (10**400 + big(),), cls, OverflowError)
        yield Row("scalar whose __float__ raises", lambda: (FloatRaises(big()),), cls, ArithmeticError)
        yield Row("second scalar fails", lambda: (s(), FloatRaises(big())) + (s(),) * (n - 2), cls, ArithmeticError)
        yield Row("scalar whose __float__ gives a str", lambda: (FloatReturnsStr(big()),), cls, TypeError)
        yield Row(
            "scalar whose __float__ gives a float subclass (warning ignored)",
            lambda: (FloatReturnsSubclass(big()),),
            warnings_ignored(cls),
        )
        yield Row(
            "scalar whose __float__ gives a float subclass (warning raised)",
            lambda: (FloatReturnsSubclass(big()),),
            warnings_as_errors(cls),
            DeprecationWarning,
        )
    else:
        yield Row("int beyond 64 bits", lambda: (2**63 + big(),), cls, OverflowError)
        yield Row("float scalar", lambda: (fl(),), cls, TypeError)
        yield Row("other kind with NaN", lambda: (v.other(float("nan")),), cls, ValueError)
        yield Row("other kind with infinity", lambda: (v.other(float("inf")),), cls, OverflowError)
        yield Row("other kind beyond 64 bits", lambda: (v.other(2.0**70),), cls, OverflowError)


def component_rows(v):
    names = "xyzw"[: v.dim]
    for name in names:
        getter = operator.attrgetter(name)
        yield Row(f"get {name}", lambda: (v.new(),), getter)
        yield Row(f"set {name}", lambda name=name: (v.new(), name, v.scalar()), setattr)
        yield Row(f"del {name}", lambda name=name: (v.new(), name), delattr, NotImplementedError)
    yield Row("set a str", lambda: (v.new(), "x", text()), setattr, TypeError)
    yield Row("set a subclass", lambda: (v.new(), "x", Int(big())), setattr)
    yield Row("set beyond range", lambda: (v.new(), "x", 10**400 + big()), setattr, OverflowError)
    yield Row("set, __int__ raises", lambda: (v.new(), "x", IntRaises()), setattr, (ArithmeticError, TypeError))
    yield Row("set, conversion gives a str", lambda: (v.new(), "x", v.converts_to_str()), setattr, TypeError)
    if v.is_float:
        yield Row("set, __float__ raises", lambda: (v.new(), "x", FloatRaises(big())), setattr, ArithmeticError)
        yield Row(
            "set, __float__ gives a float subclass (warning ignored)",
            lambda: (v.new(), "x", FloatReturnsSubclass(big())),
            warnings_ignored(setattr),
        )
        yield Row(
            "set, __float__ gives a float subclass (warning raised)",
            lambda: (v.new(), "x", FloatReturnsSubclass(big())),
            warnings_as_errors(setattr),
            DeprecationWarning,
        )
    else:
        yield Row("set a float", lambda: (v.new(), "x", fl()), setattr)
        yield Row(
            "set, __int__ gives an int subclass (warning ignored)",
            lambda: (v.new(), "x", IntReturnsSubclass()),
            warnings_ignored(setattr),
        )
        yield Row(
            "set, __int__ gives an int subclass (warning raised)",
            lambda: (v.new(), "x", IntReturnsSubclass()),
            warnings_as_errors(setattr),
            DeprecationWarning,
        )
        yield Row(
            "set, __int__ gives an int beyond 64 bits",
            lambda: (v.new(), "x", IntReturnsBeyond64Bits()),
            setattr,
            OverflowError,
        )
        yield Row("set NaN", lambda: (v.new(), "x", float("nan")), setattr, ValueError)


def arithmetic_rows(v):
    s = v.scalar
    for binary, inplace in zip(BINARY, INPLACE):
        sym = binary.__name__
        yield Row(f"{sym} vector", lambda: (v.new(), v.new(5)), binary)
        yield Row(f"{sym} scalar", lambda: (v.new(), s(5)), binary)
        yield Row(f"{sym} bool", lambda: (v.new(), True), binary)
        yield Row(f"{sym} bad operand", lambda: (v.new(), text()), binary, TypeError)
        yield Row(f"{sym} other kind", lambda: (v.new(), v.other()), binary, TypeError)
        yield Row(f"{sym} operand text raises", lambda: (v.new(), FormatRaises()), binary, ValueError)
        yield Row(f"reflected {sym}", lambda: (s(), v.new()), binary, TypeError)
        yield Row(f"{sym}= vector", lambda: (v.new(), v.new(5)), inplace)
        yield Row(f"{sym}= scalar", lambda: (v.new(), s(5)), inplace)
        yield Row(f"{sym}= bad operand", lambda: (v.new(), text()), inplace, TypeError)
        yield Row(f"{sym}= operand text raises", lambda: (v.new(), FormatRaises()), inplace, ValueError)
        yield Row(f"{sym} operand text from __format__", lambda: (v.new(), FormatReturnsText()), binary, TypeError)
        yield Row(f"{sym}= operand text from __format__", lambda: (v.new(), FormatReturnsText()), inplace, TypeError)
        if v.is_float:
            yield Row(f"{sym} int beyond double", lambda: (v.new(), 10**400 + big()), binary, OverflowError)
            yield Row(f"{sym}= int beyond double", lambda: (v.new(), 10**400 + big()), inplace, OverflowError)
            yield Row(f"{sym} __float__ raises", lambda: (v.new(), FloatRaises(big())), binary, ArithmeticError)
            yield Row(f"{sym}= __float__ raises", lambda: (v.new(), FloatRaises(big())), inplace, ArithmeticError)
            yield Row(f"{sym} __float__ gives a str", lambda: (v.new(), FloatReturnsStr(big())), binary, TypeError)
            yield Row(f"{sym}= __float__ gives a str", lambda: (v.new(), FloatReturnsStr(big())), inplace, TypeError)
            yield Row(
                f"{sym}= __float__ gives a float subclass (warning raised)",
                lambda: (v.new(), FloatReturnsSubclass(big())),
                warnings_as_errors(inplace),
                DeprecationWarning,
            )
            yield Row(f"{sym} float subclass", lambda: (v.new(), Float(fl())), binary)
        else:
            yield Row(f"{sym} int beyond 64 bits", lambda: (v.new(), 2**63 + big()), binary, OverflowError)
            yield Row(f"{sym}= int beyond 64 bits", lambda: (v.new(), 2**63 + big()), inplace, OverflowError)
            yield Row(f"{sym} float", lambda: (v.new(), fl()), binary, TypeError)
            yield Row(f"{sym} int subclass", lambda: (v.new(), Int(big())), binary)
    if not v.is_float:
        zero = v.cls(*([1] * (v.dim - 1) + [0]))
        yield Row("/ zero scalar", lambda: (v.new(), 0), operator.truediv, ZeroDivisionError)
        yield Row("/ zero component", lambda: (v.new(), +zero), operator.truediv, ZeroDivisionError)
        yield Row("/= zero scalar", lambda: (v.new(), 0), operator.itruediv, ZeroDivisionError)
        yield Row("/= zero component", lambda: (v.new(), +zero), operator.itruediv, ZeroDivisionError)
    yield Row("unary -", lambda: (v.new(),), operator.neg)
    yield Row("unary +", lambda: (v.new(),), operator.pos)
    yield Row("unsupported //", lambda: (v.new(), s()), operator.floordiv, TypeError)
    yield Row("unsupported abs", lambda: (v.new(),), abs, TypeError)


def product_rows(v):
    ops = [operator.matmul, operator.or_]
    if v.dim == 3:
        ops.append(operator.xor)
    for op in ops:
        sym = op.__name__
        yield Row(f"{sym} vector", lambda: (v.new(), v.new(3)), op)
        yield Row(f"{sym} bad operand", lambda: (v.new(), s_or_text(v)), op, TypeError)
        yield Row(f"{sym} other kind", lambda: (v.new(), v.other()), op, TypeError)
        yield Row(f"reflected {sym}", lambda: (v.scalar(), v.new()), op, TypeError)
    if v.dim != 3:
        yield Row("no cross product", lambda: (v.new(), v.new(3)), operator.xor, TypeError)
    for method in ["distance_to", "distance_sqr_to"]:
        call = operator.methodcaller(method, None)
        yield Row(method, lambda: (v.new(), v.new(3)), lambda a, b, m=method: getattr(a, m)(b))
        yield Row(f"{method} bad operand", lambda: (v.new(),), call, TypeError)
        yield Row(f"{method} no argument", lambda: (v.new(),), operator.methodcaller(method), TypeError)
        yield Row(
            f"{method} keyword",
            lambda: (v.new(), v.new()),
            lambda a, b, m=method: getattr(a, m)(other=b),
            TypeError,
        )
    props = ["length", "length_sqr"] + (["normalized"] if v.is_float else [])
    for prop in props:
        yield Row(prop, lambda: (v.new(),), operator.attrgetter(prop))
        yield Row(f"set {prop}", lambda prop=prop: (v.new(), prop, v.new()), setattr, AttributeError)
    if v.is_float:
        yield Row("normalized of zero", lambda: (v.cls(),), operator.attrgetter("normalized"))


def s_or_text(v):
    return v.scalar() if v.dim % 2 else text()


def compare_rows(v):
    yield Row("== same class", lambda: (v.new(), v.new()), operator.eq)
    yield Row("!= same class", lambda: (v.new(), v.new(1)), operator.ne)
    yield Row("== other class", lambda: (v.new(), v.other()), operator.eq)
    yield Row("== number on the left", lambda: (v.scalar(), v.new()), operator.eq)
    yield Row("< unsupported", lambda: (v.new(), v.new()), operator.lt, TypeError)
    yield Row("hash", lambda: (v.new(),), hash)
    yield Row("bool", lambda: (v.new(),), bool)
    yield Row("repr", lambda: (v.new(),), repr)
    yield Row("str", lambda: (v.new(),), str)
    yield Row("__repr__()", lambda: (v.new(),), lambda a: a.__repr__())
    yield Row("is_close", lambda: (v.new(), v.new(1)), lambda a, b: a.is_close(b))
    yield Row("is_close, tolerances by position", lambda: (v.new(), v.new(1), fl(), fl(1)), lambda a, *r: a.is_close(*r))
    yield Row(
        "is_close, tolerances by keyword",
        lambda: (v.new(), v.new(1), fl(), fl(1)),
        lambda a, b, r, t: a.is_close(b, abs_tol=t, rel_tol=r),
    )
    yield Row("is_close, bad other", lambda: (v.new(), v.other()), lambda a, b: a.is_close(b), TypeError)
    yield Row("is_close, bad tolerance", lambda: (v.new(), v.new(), text()), lambda a, b, t: a.is_close(b, t), TypeError)
    yield Row(
        "is_close, tolerance conversion raises",
        lambda: (v.new(), v.new(), FloatRaises(big())),
        lambda a, b, t: a.is_close(b, abs_tol=t),
        ArithmeticError,
    )
    yield Row(
        "is_close, tolerance conversion gives a str",
        lambda: (v.new(), v.new(), FloatReturnsStr(big())),
        lambda a, b, t: a.is_close(b, t),
        TypeError,
    )
    yield Row("is_close, no argument", lambda: (v.new(),), lambda a: a.is_close(), TypeError)
    yield Row("is_close, too many", lambda: (v.new(), v.new(), fl(), fl(), fl()), lambda a, *r: a.is_close(*r), TypeError)
    yield Row("is_close, other by keyword", lambda: (v.new(), v.new()), lambda a, b: a.is_close(other=b), TypeError)
    yield Row(
        "is_close, unexpected keyword",
        lambda: (v.new(), v.new(), fl()),
        lambda a, b, t: a.is_close(b, tol=t),
        TypeError,
    )
    yield Row(
        "is_close, multiple values",
        lambda: (v.new(), v.new(), fl()),
        lambda a, b, t: a.is_close(b, t, rel_tol=t),
        TypeError,
    )


def item_rows(v):
    last = v.dim - 1
    yield Row("len", lambda: (v.new(),), len)
    yield Row("item", lambda: (v.new(), last), operator.getitem)
    yield Row("item, float key", lambda: (v.new(), fl()), operator.getitem)
    yield Row("item, int subclass key", lambda: (v.new(), Int(1)), operator.getitem)
    yield Row("item out of range", lambda: (v.new(), big()), operator.getitem, KeyError)
    yield Row("item, negative key", lambda: (v.new(), -big()), operator.getitem, KeyError)
    yield Row("item, key beyond 32 bits", lambda: (v.new(), 2**31 + big()), operator.getitem, OverflowError)
    yield Row("item, key beyond 64 bits", lambda: (v.new(), 2**64 + big()), operator.getitem, OverflowError)
    yield Row("item, str key", lambda: (v.new(), text()), operator.getitem, TypeError)
    yield Row("item, __int__ raises", lambda: (v.new(), IntRaises()), operator.getitem, ArithmeticError)
    yield Row("item, __int__ gives a str", lambda: (v.new(), IntReturnsStr()), operator.getitem, TypeError)
    yield Row(
        "item, __int__ gives an int subclass (warning raised)",
        lambda: (v.new(), IntReturnsSubclass()),
        warnings_as_errors(operator.getitem),
        DeprecationWarning,
    )
    yield Row(
        "item, __int__ gives an int beyond 32 bits",
        lambda: (v.new(), IntReturnsBeyond32Bits()),
        operator.getitem,
        OverflowError,
    )
    yield Row(
        "item, __int__ gives an int beyond 64 bits",
        lambda: (v.new(), IntReturnsBeyond64Bits()),
        operator.getitem,
        OverflowError,
    )
    yield Row("set item", lambda: (v.new(), last, v.scalar()), operator.setitem)
    yield Row("set item out of range", lambda: (v.new(), big(), v.scalar()), operator.setitem, KeyError)
    yield Row("set item, bad value", lambda: (v.new(), 0, text()), operator.setitem, TypeError)
    yield Row("set item, bad key", lambda: (v.new(), text(), v.scalar()), operator.setitem, TypeError)
    yield Row(
        "set item, key's __int__ gives a str",
        lambda: (v.new(), IntReturnsStr(), v.scalar()),
        operator.setitem,
        TypeError,
    )
    yield Row(
        "set item, value's conversion gives a str",
        lambda: (v.new(), 0, v.converts_to_str()),
        operator.setitem,
        TypeError,
    )
    yield Row("del item", lambda: (v.new(), 0), operator.delitem, NotImplementedError)
    yield Row("reversed", lambda: (v.new(),), lambda a: list(reversed(a)))
    yield Row("membership", lambda: (v.new(), v.scalar()), operator.contains)


def unpack_five(a):
    p, q, r, s, t = a


def iterator_rows(v):
    n = v.dim
    it_cls = type(iter(v.cls()))

    def exhausted():
        it = iter(v.new())
        for _ in range(n):
            next(it)
        return (it,)

    yield Row("list", lambda: (v.new(),), list)
    yield Row("unpack", lambda: (v.new(),), lambda a: [*a])
    yield Row("unpack, too many targets", lambda: (v.new(),), unpack_five, ValueError)
    yield Row("next past the end", exhausted, next, StopIteration)
    yield Row("next with default", exhausted, lambda it: next(it, None))
    yield Row("__next__() past the end", exhausted, lambda it: it.__next__(), StopIteration)
    yield Row("__next__()", lambda: (iter(v.new()),), lambda it: it.__next__())
    yield Row("__length_hint__", lambda: (iter(v.new()),), lambda it: it.__length_hint__())
    yield Row("__length_hint__, argument", lambda: (iter(v.new()), fl()), lambda it, a: it.__length_hint__(a), TypeError)
    yield Row("__length_hint__, keyword", lambda: (iter(v.new()), fl()), lambda it, a: it.__length_hint__(a=a), TypeError)
    yield Row("iterator get x", lambda: (iter(v.new()),), operator.attrgetter("x"))
    yield Row("iterator set x", lambda: (iter(v.new()), "x", v.scalar()), setattr)
    yield Row("iterator set x, bad value", lambda: (iter(v.new()), "x", text()), setattr, TypeError)
    yield Row(
        "iterator set x, conversion gives a str",
        lambda: (iter(v.new()), "x", v.converts_to_str()),
        setattr,
        TypeError,
    )
    yield Row("iterator del x", lambda: (iter(v.new()), "x"), delattr, NotImplementedError)
    yield Row("iterator class called", lambda: (it_cls, v.scalar()), lambda c, a: list(c(a, key=a)))
    yield Row("iter of iterator", lambda: (iter(v.new()),), iter)
    yield Row("iterator hash and ==", lambda: (iter(v.new()), iter(v.new())), lambda a, b: (hash(a), a == b))


def read_every(names):
    readers = [operator.attrgetter(name) for name in names]

    def read(a):
        for get in readers:
            get(a)

    return read


def write_every(names):
    def write(a, b):
        for name in names:
            setattr(a, name, b)

    return write


def read_without_memory(name):
    """Reads `name` while the next allocation fails."""

    def read(a):
        _testcapi.set_nomemory(0, 1)
        try:
            getattr(a, name)
        finally:
            _testcapi.remove_mem_hooks()

    return read


def swizzle_rows(v):
    names = swizzle_rule.names(v.cls)
    writable = swizzle_rule.writable(v.cls)
    # Every swizzle of Vec4 (all letters, every result class), a sample of the others.
    if v.cls is vk.Vec4:
        yield Row("read every swizzle", lambda: (v.new(),), read_every(names))
        yield Row("write every permutation", lambda: (v.new(), v.new(3)), write_every(writable))
    else:
        for name in dict.fromkeys(["xy", names[0], writable[-1], "oolx", names[-1]]):
            yield Row(f"read {name}", lambda: (v.new(),), operator.attrgetter(name))
        for name in dict.fromkeys([writable[0], writable[-1]]):
            yield Row(f"write {name}", lambda name=name: (v.new(), name, v.new(3)), setattr)
    last = writable[-1]
    yield Row("write to itself", lambda: (v.new(),), lambda a: setattr(a, last, a))
    yield Row("write the other kind", lambda: (v.new(), last, v.other()), setattr, TypeError)
    yield Row("write a str", lambda: (v.new(), last, text()), setattr, TypeError)
    yield Row("write None", lambda: (v.new(), last, None), setattr, TypeError)
    yield Row("delete", lambda: (v.new(), last), delattr, NotImplementedError)
    yield Row("write a read-only swizzle", lambda: (v.new(), "xxo", v.new()), setattr, AttributeError)
    yield Row("delete a read-only swizzle", lambda: (v.new(), "xxo"), delattr, AttributeError)
    yield Row("read a name outside the rule", lambda: (v.new(), "xyzwo"), getattr, AttributeError)
    if _testcapi is not None:
        # A result of another class than the receiver's, whose freelist the
        # runs leave empty: the read reaches the allocator.
        other_length = "xyx" if v.dim == 2 else "xy"
        yield Row("read, allocation fails", lambda: (v.new(),), read_without_memory(other_length), MemoryError)


def without_module_attribute(name, op):
    """op run while the module attribute `name` is unbound."""

    def run(*args):
        saved = getattr(vk, name)
        delattr(vk, name)
        try:
            return op(*args)
        finally:
            setattr(vk, name, saved)

    return run


def pickle_rows(v):
    def components():
        return tuple(v.scalar(k) for k in range(v.dim))

    yield from persisted_rows(v.cls, v.new, components, v.other, kind="vector")
    iterator = type(iter(v.cls()))
    yield from persisted_rows(iterator, lambda: iter(v.new()), lambda: (1,) + components(), v.other, kind="iterator")


def persisted_rows(cls, obj, items, other, kind=None):
    """Rows of __reduce__, __setstate__ and the reconstructor of one class,
    whose fresh instances `obj` makes and whose fresh state tuples `items`
    makes; `other` is a class the reconstructor refuses.  An iterator's
    state begins with its position."""
    prefix = f"{kind} " if kind else ""
    name = "__pyx_unpickle_" + cls.__name__
    fn = getattr(vk, name)
    tag = cls().__reduce__()[1][1]
    is_iterator = kind == "iterator"

    def first_bad():  # an out-of-range position, or a str in place of the first field
        return ((2**16 + big(),) if is_iterator else (text(),)) + items()[1:]

    bad = OverflowError if is_iterator else TypeError

    def setstate(o, *a, **kw):
        return o.__setstate__(*a, **kw)

    yield Row(f"{prefix}__reduce__", lambda: (obj(),), lambda o: o.__reduce__())
    for p in (0, 2, 5):
        yield Row(f"{prefix}pickle protocol {p}", lambda: (obj(),), lambda o, p=p: pickle.loads(pickle.dumps(o, p)))
    yield Row(f"{prefix}copy", lambda: (obj(),), copy.copy)
    yield Row(f"{prefix}deepcopy", lambda: (obj(),), copy.deepcopy)
    yield Row(f"{prefix}__reduce__, argument", lambda: (obj(), big()), lambda o, a: o.__reduce__(a), TypeError)
    yield Row(f"{prefix}__reduce__, keyword", lambda: (obj(), big()), lambda o, a: o.__reduce__(a=a), TypeError)
    yield Row(
        f"{prefix}__reduce__, reconstructor unbound",
        lambda: (obj(),),
        without_module_attribute(name, lambda o: o.__reduce__()),
        NameError,
    )
    yield Row(f"{prefix}__setstate__", lambda: (obj(), items()), setstate)
    yield Row(
        f"{prefix}__setstate__ by keyword, extra item",
        lambda: (obj(), items() + (text(),)),
        lambda o, s: o.__setstate__(__pyx_state=s),
    )
    yield Row(f"{prefix}__setstate__ None", lambda: (obj(), None), setstate, TypeError)
    yield Row(f"{prefix}__setstate__ list", lambda: (obj(), list(items())), setstate, TypeError)
    yield Row(f"{prefix}__setstate__ first item fails", lambda: (obj(), first_bad()), setstate, bad)
    yield Row(f"{prefix}__setstate__ last item fails", lambda: (obj(), items()[:-1] + (text(),)), setstate, TypeError)
    yield Row(f"{prefix}__setstate__ short", lambda: (obj(), items()[:-1]), setstate, IndexError)
    yield Row(f"{prefix}__setstate__ no argument", lambda: (obj(),), setstate, TypeError)
    yield Row(f"{prefix}__setstate__ bad keyword", lambda: (obj(), items()), lambda o, s: o.__setstate__(state=s), TypeError)
    yield Row(f"{prefix}reconstructor", lambda: (cls, tag, items()), fn)
    yield Row(f"{prefix}reconstructor, None state", lambda: (cls, tag, None), fn)
    yield Row(
        f"{prefix}reconstructor by keyword",
        lambda: (cls, tag, items()),
        lambda c, t, s: fn(__pyx_state=s, __pyx_type=c, __pyx_checksum=t),
    )
    yield Row(f"{prefix}reconstructor, tag mismatch", lambda: (cls, big(), items()), fn, pickle.PickleError)
    yield Row(f"{prefix}reconstructor, float tag", lambda: (cls, fl(), items()), fn, pickle.PickleError)
    yield Row(f"{prefix}reconstructor, str tag", lambda: (cls, text(), items()), fn, TypeError)
    yield Row(f"{prefix}reconstructor, tag beyond 64 bits", lambda: (cls, 2**64 + big(), items()), fn, OverflowError)
    yield Row(f"{prefix}reconstructor, tag __int__ raises", lambda: (cls, IntRaises(), items()), fn, ArithmeticError)
    yield Row(f"{prefix}reconstructor, wrong class", lambda: (other, tag, items()), fn, TypeError)
    yield Row(f"{prefix}reconstructor, not a class", lambda: (text(), tag, items()), fn, TypeError)
    yield Row(f"{prefix}reconstructor, state not a tuple", lambda: (cls, tag, list(items())), fn, TypeError)
    yield Row(f"{prefix}reconstructor, failing item", lambda: (cls, tag, first_bad()), fn, bad)
    yield Row(f"{prefix}reconstructor, short state", lambda: (cls, tag, items()[:-1]), fn, IndexError)
    yield Row(f"{prefix}reconstructor, too few", lambda: (cls, tag), fn, TypeError)
    yield Row(
        f"{prefix}reconstructor, missing keyword",
        lambda: (cls, items()),
        lambda c, s: fn(__pyx_type=c, __pyx_state=s),
        TypeError,
    )
    yield Row(
        f"{prefix}reconstructor, unexpected keyword",
        lambda: (cls, tag, items()),
        lambda c, t, s: fn(c, t, s, extra=s),
        TypeError,
    )


# --- transforms ----------------------------------------------------------------------


@dataclass(frozen=True)
class TransformClass:
    cls: type
    dim: int
    vec: type  # the columns' and the points' class
    ivec: type  # the integer vector of the dimension
    other: type  # the transform of the other dimension

    @property
    def fields(self):
        return self.dim * (self.dim + 1)

    def new(self, k=0):
        """A new transform with fresh, nonzero fields."""
        return self.cls(*[fl(k + i) for i in range(self.fields)])

    def point(self, k=0):
        return self.vec(*[fl(k + i) for i in range(self.dim)])

    def angle_args(self, k=0):
        """The arguments of rotating/rotate_ip: an axis (3D) and an angle."""
        return (self.point(k), fl(k)) if self.dim == 3 else (fl(k),)

    @property
    def name(self):
        return self.cls.__name__


TRANSFORMS = [
    TransformClass(vk.Transform2D, 2, vk.Vec2, vk.Vec2i, vk.Transform3D),
    TransformClass(vk.Transform3D, 3, vk.Vec3, vk.Vec3i, vk.Transform2D),
]


def transform_constructor_rows(t):
    cls, n, v = t.cls, t.fields, t.vec
    yield Row("no arguments", lambda: (), cls)
    yield Row("Nones", lambda: (None,) * n, cls)
    yield Row("numbers", lambda: tuple(fl(k) for k in range(n)), cls)
    yield Row("big ints and subclasses", lambda: (big(), Int(big()), Float(fl())) + (True,) * (n - 3), cls)
    yield Row("columns", lambda: tuple(t.point(k) for k in range(t.dim + 1)), cls)
    yield Row("copy", lambda: (t.new(),), cls)
    yield Row("copy and Nones", lambda: (t.new(),) + (None,) * (n - 1), cls)
    yield Row("re-init of a live transform", lambda: (t.new(), fl()), lambda obj, x: obj.__init__(*[x] * n))
    yield Row("__new__ ignores its arguments", lambda: (cls, fl(), text()), lambda c, *a: c.__new__(c, *a, key=a[0]))
    yield Row("keyword", lambda: (fl(),), lambda x: cls(xx=x), TypeError)
    yield Row("non-string keyword", lambda: (fl(),), lambda x: cls(**{1: x}), TypeError)
    yield Row("generic type call", lambda: (cls, t.new()), type.__call__)
    yield Row("generic type call fails", lambda: (cls, fl(), text()), type.__call__, TypeError)
    yield Row("too many arguments", lambda: tuple(fl(k) for k in range(n + 1)), cls, TypeError)
    yield Row("bad kind (str)", lambda: (text(),), cls, TypeError)
    yield Row("bad kind (text raises)", lambda: (FormatRaises(),), cls, ValueError)
    yield Row("bad kind in last position", lambda: tuple(fl(k) for k in range(n - 1)) + (text(),), cls, TypeError)
    yield Row("integer vector column", lambda: (t.ivec(), v(), v()), cls, TypeError)
    yield Row("incomplete vector form", lambda: (t.point(), t.point()), cls, TypeError)
    yield Row("not None after a copy", lambda: (t.new(), fl()), cls, TypeError)
    yield Row("int beyond double", lambda: tuple(fl(k) for k in range(n - 1)) + (10**400 + big(),), cls, OverflowError)
    yield Row("__float__ raises", lambda: (FloatRaises(big()),) + tuple(fl(k) for k in range(n - 1)), cls,
              ArithmeticError)
    yield Row("failed re-init of a live transform", lambda: (t.new(), FloatRaises(big())),
              lambda obj, x: obj.__init__(*[x] * n), ArithmeticError)


def static_constructor_rows(t):
    cls, v = t.cls, t.vec
    yield Row("translating", lambda: (t.point(),), cls.translating)
    yield Row("translating, keyword", lambda: (t.point(),), lambda p: cls.translating(translation=p), TypeError)
    yield Row("translating, two arguments", lambda: (t.point(), t.point()), cls.translating, TypeError)
    yield Row("translating, refused", lambda: (t.ivec(),), cls.translating, TypeError)
    yield Row("rotating", lambda: t.angle_args(), cls.rotating)
    yield Row("rotating, origin", lambda: t.angle_args() + (t.point(),), cls.rotating)
    yield Row("rotating, origin by keyword", lambda: t.angle_args() + (t.point(),),
              lambda *a: cls.rotating(*a[:-1], origin=a[-1]))
    yield Row("rotating, origin None", lambda: t.angle_args() + (None,), cls.rotating)
    yield Row("rotating, too few", lambda: t.angle_args()[:-1], cls.rotating, TypeError)
    yield Row("rotating, too many", lambda: t.angle_args() + (t.point(), t.point()), cls.rotating, TypeError)
    yield Row("rotating, multiple values", lambda: t.angle_args() + (t.point(),),
              lambda *a: cls.rotating(*a, origin=a[-1]), TypeError)
    yield Row("rotating, unexpected keyword", lambda: t.angle_args(), lambda *a: cls.rotating(*a, pivot=a[0]),
              TypeError)
    yield Row("rotating, angle raises", lambda: t.angle_args()[:-1] + (FloatRaises(big()),), cls.rotating,
              ArithmeticError)
    yield Row("rotating, angle str", lambda: t.angle_args()[:-1] + (text(),), cls.rotating, TypeError)
    yield Row("rotating, origin refused", lambda: t.angle_args() + (t.ivec(),), cls.rotating, TypeError)
    if t.dim == 3:
        yield Row("rotating, axis refused", lambda: (t.ivec(), fl()), cls.rotating, TypeError)
    yield Row("scaling", lambda: (t.point(),), cls.scaling)
    yield Row("scaling, origin", lambda: (t.point(), t.point(1)), cls.scaling)
    yield Row("scaling, origin by keyword", lambda: (t.point(), t.point(1)), lambda s, o: cls.scaling(s, origin=o))
    yield Row("scaling, refused", lambda: (text(),), cls.scaling, TypeError)
    yield Row("scaling, origin refused", lambda: (t.point(), text()), cls.scaling, TypeError)
    yield Row("scaling, too many", lambda: (t.point(), t.point(), v()), cls.scaling, TypeError)


def transform_operator_rows(t):
    yield Row("t * v", lambda: (t.new(), t.point()), operator.mul)
    yield Row("t @ u", lambda: (t.new(), t.new(3)), operator.matmul)
    yield Row("t @= u", lambda: (t.new(), t.new(3)), operator.imatmul)
    yield Row("t @= t", lambda: (t.new(),), lambda a: operator.imatmul(a, a))
    yield Row("~t", lambda: (t.new(),), operator.invert)
    yield Row("~ of a singular transform", lambda: (t.cls.__new__(t.cls),), operator.invert)
    yield Row("t(v)", lambda: (t.new(), t.point()), lambda a, b: a(b))
    yield Row("t(u)", lambda: (t.new(), t.new(3)), lambda a, b: a(b))
    yield Row("t * refused", lambda: (t.new(), t.ivec()), operator.mul, TypeError)
    yield Row("t @ refused", lambda: (t.new(), t.other()), operator.matmul, TypeError)
    yield Row("t @= refused", lambda: (t.new(), text()), operator.imatmul, TypeError)
    yield Row("reflected *", lambda: (fl(), t.new()), operator.mul, TypeError)
    yield Row("t(refused)", lambda: (t.new(), text()), lambda a, b: a(b), TypeError)
    yield Row("t(text raises)", lambda: (t.new(), FormatRaises()), lambda a, b: a(b), ValueError)
    yield Row("t(v, v)", lambda: (t.new(), t.point()), lambda a, b: a(b, b), TypeError)
    yield Row("t(v=v)", lambda: (t.new(), t.point()), lambda a, b: a(v=b), TypeError)
    yield Row("v * t", lambda: (t.point(), t.new()), operator.mul)
    yield Row("integer v * t", lambda: (t.ivec(big(), *[big(k) for k in range(1, t.dim)]), t.new()), operator.mul)
    yield Row("v * t of the other dimension", lambda: (t.point(), t.other()), operator.mul, TypeError)
    yield Row("v *= t", lambda: (t.point(), t.new()), operator.imul, TypeError)


def move_rows(t):
    for name in ("translate_ip", "translated", "scale_ip", "scaled"):
        call = operator.methodcaller(name)
        yield Row(name, lambda name=name: (t.new(), t.point()), lambda a, b, name=name: getattr(a, name)(b))
        yield Row(f"{name}, refused", lambda: (t.new(), t.ivec()), lambda a, b, name=name: getattr(a, name)(b),
                  TypeError)
        yield Row(f"{name}, no argument", lambda: (t.new(),), call, TypeError)
    for name in ("rotate_ip", "rotated"):
        yield Row(name, lambda: (t.new(),) + t.angle_args(), lambda a, *r, name=name: getattr(a, name)(*r))
        yield Row(f"{name}, angle raises", lambda: (t.new(),) + t.angle_args()[:-1] + (FloatRaises(big()),),
                  lambda a, *r, name=name: getattr(a, name)(*r), ArithmeticError)
        yield Row(f"{name}, too many", lambda: (t.new(),) + t.angle_args() + (fl(),),
                  lambda a, *r, name=name: getattr(a, name)(*r), TypeError)
        if t.dim == 3:
            yield Row(f"{name}, axis refused", lambda: (t.new(), t.ivec(), fl()),
                      lambda a, *r, name=name: getattr(a, name)(*r), TypeError)
            yield Row(f"{name}, keyword", lambda: (t.new(),) + t.angle_args(),
                      lambda a, x, y, name=name: getattr(a, name)(x, angle=y), TypeError)


def transform_property_rows(t):
    columns = ["x", "y", "z", "origin"] if t.dim == 3 else ["x", "y", "origin"]
    for name in columns:
        yield Row(f"get {name}", lambda: (t.new(),), operator.attrgetter(name))
        yield Row(f"set {name}", lambda name=name: (t.new(), name, t.point()), setattr)
        yield Row(f"set {name}, refused", lambda name=name: (t.new(), name, t.ivec()), setattr, TypeError)
        yield Row(f"del {name}", lambda name=name: (t.new(), name), delattr, NotImplementedError)
    yield Row("determinant", lambda: (t.new(),), operator.attrgetter("determinant"))
    yield Row("set determinant", lambda: (t.new(), "determinant", fl()), setattr, AttributeError)
    if t.dim == 2:
        yield Row("get rotation", lambda: (t.new(),), operator.attrgetter("rotation"))
        yield Row("set rotation", lambda: (t.new(), "rotation", fl()), setattr)
        yield Row("set rotation, str", lambda: (t.new(), "rotation", text()), setattr, TypeError)
        yield Row("set rotation, __float__ raises", lambda: (t.new(), "rotation", FloatRaises(big())), setattr,
                  ArithmeticError)
        yield Row("del rotation", lambda: (t.new(), "rotation"), delattr, NotImplementedError)
        yield Row("get scale", lambda: (t.new(),), operator.attrgetter("scale"))
        yield Row("set scale", lambda: (t.new(), "scale", t.point()), setattr)
        yield Row("set scale, refused", lambda: (t.new(), "scale", text()), setattr, TypeError)


def transform_protocol_rows(t):
    yield Row("repr", lambda: (t.new(),), repr)
    yield Row("str", lambda: (t.new(),), str)
    yield Row("__repr__()", lambda: (t.new(),), lambda a: a.__repr__())
    yield Row("== same class", lambda: (t.new(), t.new()), operator.eq)
    yield Row("!= same class", lambda: (t.new(), t.new(1)), operator.ne)
    yield Row("== other class", lambda: (t.new(), t.point()), operator.eq)
    yield Row("< unsupported", lambda: (t.new(), t.new()), operator.lt, TypeError)
    yield Row("hash", lambda: (t.new(),), hash)
    yield Row("bool", lambda: (t.new(),), bool)
    yield Row("is_close", lambda: (t.new(), t.new(1)), lambda a, b: a.is_close(b))
    yield Row("is_close, tolerances", lambda: (t.new(), t.new(1), fl(), fl(1)),
              lambda a, b, r, s: a.is_close(b, r, abs_tol=s))
    yield Row("is_close, refused", lambda: (t.new(), t.other()), lambda a, b: a.is_close(b), TypeError)
    yield Row("is_close, bad tolerance", lambda: (t.new(), t.new(), text()), lambda a, b, r: a.is_close(b, r),
              TypeError)
    yield Row("is_close, no argument", lambda: (t.new(),), lambda a: a.is_close(), TypeError)
    yield Row("is_close, multiple values", lambda: (t.new(), t.new(), fl()),
              lambda a, b, r: a.is_close(b, r, rel_tol=r), TypeError)
    yield Row("len", lambda: (t.new(),), len)
    yield Row("item", lambda: (t.new(), t.dim), operator.getitem)
    yield Row("item, float key", lambda: (t.new(), fl()), operator.getitem)
    yield Row("item out of range", lambda: (t.new(), big()), operator.getitem, IndexError)
    yield Row("item, negative key", lambda: (t.new(), -big()), operator.getitem, IndexError)
    yield Row("item, key beyond 64 bits", lambda: (t.new(), 2**64 + big()), operator.getitem, OverflowError)
    yield Row("item, str key", lambda: (t.new(), text()), operator.getitem, TypeError)
    yield Row("item, __int__ raises", lambda: (t.new(), IntRaises()), operator.getitem, ArithmeticError)
    yield Row("item, __int__ gives a str", lambda: (t.new(), IntReturnsStr()), operator.getitem, TypeError)
    yield Row("set item", lambda: (t.new(), 0, t.point()), operator.setitem)
    yield Row("set item out of range", lambda: (t.new(), big(), t.point()), operator.setitem, IndexError)
    yield Row("set item, refused value", lambda: (t.new(), 0, text()), operator.setitem, TypeError)
    yield Row("set item, bad key", lambda: (t.new(), text(), t.point()), operator.setitem, TypeError)
    yield Row("del item", lambda: (t.new(), 0), operator.delitem, NotImplementedError)
    yield Row("list", lambda: (t.new(),), list)
    yield Row("unpack", lambda: (t.new(),), lambda a: [*a])
    yield Row("reversed", lambda: (t.new(),), lambda a: list(reversed(a)))
    yield Row("membership", lambda: (t.new(), t.point()), operator.contains)


def transform_pickle_rows(t):
    yield from persisted_rows(t.cls, t.new, lambda: tuple(fl(k) for k in range(t.fields)), t.other)


TRANSFORM_FAMILIES = [
    transform_constructor_rows,
    static_constructor_rows,
    transform_operator_rows,
    move_rows,
    transform_property_rows,
    transform_protocol_rows,
    transform_pickle_rows,
]


FAMILIES = [
    constructor_rows,
    component_rows,
    arithmetic_rows,
    product_rows,
    compare_rows,
    item_rows,
    iterator_rows,
    swizzle_rows,
    pickle_rows,
]

ROWS = [
    pytest.param(row, id=f"{v.name}: {family.__name__[:-5]}: {row.name}")
    for v in VECTORS
    for family in FAMILIES
    for row in family(v)
] + [
    pytest.param(row, id=f"{t.name}: {family.__name__[:-5]}: {row.name}")
    for t in TRANSFORMS
    for family in TRANSFORM_FAMILIES
    for row in family(t)
]


@pytest.mark.parametrize("row", ROWS)
def test_no_leak(row):
    assert_no_leak(row)
