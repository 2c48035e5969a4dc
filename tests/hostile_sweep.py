"""Feeds hostile values to every public callable, operator, item and property of
vornik._vornik and checks that each call either succeeds or raises an ordinary
Python exception.

Run as a script, in a child process of the test suite, so that a crash takes
down only the child and is reported as a failure:

    python tests/hostile_sweep.py CLASSNAME [--trace]

CLASSNAME is one of the module's classes, or "functions" for the module-level
callables. The targets are found by introspection, so new classes, methods,
properties and module functions are swept without being listed here.

A SystemError is a failure too: the interpreter raises it when a C function
returns a result with an exception pending, or fails without setting one.
The last line printed is "calls=N failures=M". With --trace, every call is
printed before it is made, to find the one that crashes.
"""

import copy
import decimal
import fractions
import inspect
import math
import operator
import pickle
import sys
import types
import warnings

import numpy as np

from vornik import _vornik as vk

CLASSES = {name: obj for name, obj in vars(vk).items() if isinstance(obj, type)}
FUNCTIONS = {name: obj for name, obj in vars(vk).items() if isinstance(obj, types.BuiltinFunctionType)}

# Keywords tried on every callable: the module's own parameter names and one
# that no callable has.
KEYWORDS = (
    "other", "rel_tol", "abs_tol", "origin", "axis", "angle", "rotation", "scale", "translation",
    "__pyx_state", "__pyx_type", "__pyx_checksum", "x", "no_such_parameter",
)
# Argument counts tried on callables whose signature is unknown.
COUNTS = (0, 1, 2, 3, 4, 5, 6, 7, 12, 13)

BINARY = [
    operator.add, operator.sub, operator.mul, operator.truediv, operator.floordiv, operator.mod,
    operator.pow, operator.matmul, operator.xor, operator.or_, operator.and_, operator.lshift,
    operator.rshift, operator.lt, operator.le, operator.eq, operator.ne, operator.gt, operator.ge,
    operator.contains, divmod,
]
INPLACE = [
    operator.iadd, operator.isub, operator.imul, operator.itruediv, operator.ifloordiv, operator.imod,
    operator.ipow, operator.imatmul, operator.ixor, operator.ior, operator.iand,
]
UNARY = [
    operator.neg, operator.pos, operator.abs, operator.invert, operator.index, bool, hash, len, iter,
    next, repr, str, list, reversed, float, int, complex, round, math.trunc, dir, vars, sys.getsizeof,
    copy.copy, copy.deepcopy, lambda o: format(o, ""), lambda o: format(o, "x"),
    lambda o: [x for x in o], lambda o: list(iter(o)), lambda o: o.__sizeof__(),
] + [lambda o, p=p: pickle.loads(pickle.dumps(o, p)) for p in range(pickle.HIGHEST_PROTOCOL + 1)]


# --- hostile values ---------------------------------------------------------------


class Int(int):
    pass


class Float(float):
    pass


class Str(str):
    pass


def raising(*names, exc=ArithmeticError):
    """A class whose listed special methods raise."""

    def fail(*args, **kwargs):
        raise exc("hostile")

    return type("Raises_" + "_".join(n.strip("_") for n in names), (), {n: fail for n in names})


def returning(value, *names, base=object):
    """A class whose listed special methods return `value`."""
    return type("Returns_" + "_".join(n.strip("_") for n in names), (base,), {n: lambda self, *a: value for n in names})


class Churn(int):
    """An int (a scalar everywhere) whose conversions and text make and drop
    instances of every class of the module, so that the freelists are taken
    from and refilled while a call of the module is still running."""

    def _churn(self):
        for cls in CLASSES.values():
            kept = [cls.__new__(cls) for _ in range(20)]
            del kept

    def __float__(self):
        self._churn()
        return 1.5

    def __int__(self):
        self._churn()
        return 3

    def __index__(self):
        self._churn()
        return 1

    def __format__(self, format_spec):
        self._churn()
        return "churn"


def module_instances():
    """Instances of every class: zero, with small components, and with extreme
    components, as far as the class can be made so."""
    out = []
    for cls in CLASSES.values():
        out.append(cls.__new__(cls))
        for values in ([1, 2, 3, 4], [-(2**63), -1, 2**63 - 1, 0], [1e308, -0.0, math.nan, math.inf]):
            for n in range(12, 0, -1):
                try:
                    out.append(cls(*(values * 3)[:n]))
                    break
                except Exception:
                    pass
    for obj in list(out):
        try:
            it = iter(obj)
        except Exception:
            continue
        if type(it) in CLASSES.values():
            out.append(it)
            it2 = iter(obj)
            next(it2, None)
            out.append(it2)
    return out


def hostile_values():
    values = [
        None, "", "0", "1", "abc", "x" * 1000, Str("1"), b"1", bytearray(b"1"), [], [1, 2], (), (1, 2, 3), {},
        {1: 2}, set(), object(), slice(0, 1), Ellipsis, NotImplemented, print, int, vk, type, 1j,
        0, 1, -1, True, False, 2, 3, 4, 5, 2**15, -(2**15) - 1, 2**31 - 1, 2**31, -(2**31) - 1, 2**53 + 1,
        2**63 - 1, 2**63, -(2**63), -(2**63) - 1, 2**64, 10**400, -(10**400),
        0.0, -0.0, 0.5, -1.5, 1e-320, 1e308, -1e308, 2.0**63, math.nan, -math.nan, math.inf, -math.inf,
        Int(5), Int(2**64), Float(1.5), Float(math.nan), Churn(2),
        decimal.Decimal("1.5"), decimal.Decimal("nan"), fractions.Fraction(1, 3), complex(1, 2),
        np.float64(1.5), np.float32(2.5), np.longdouble(1) / 3, np.int64(3), np.int8(-1), np.bool_(True),
        np.array([1.0, 2.0]), np.array(1.0), np.float64(math.nan),
        raising("__float__")(), raising("__int__")(), raising("__index__")(),
        raising("__int__", "__float__", "__index__", "__format__", "__repr__", "__str__", "__eq__", "__hash__",
                "__len__", "__iter__", "__bool__", "__lt__")(),
        raising("__format__", exc=MemoryError)(), raising("__float__", exc=KeyboardInterrupt)(),
        returning("1.5", "__float__")(), returning(math.nan, "__float__")(), returning("7", "__int__")(),
        returning(2**70, "__int__")(), returning(1.5, "__int__")(), returning("1", "__index__")(),
        returning(10**400, "__index__")(), returning(1, "__index__")(), returning(2**40, "__index__")(),
        returning(7, "__format__")(), returning(Str("text"), "__format__")(),
        returning(1.5, "__float__", base=int)(3), returning(-1, "__int__", base=float)(2.5),
        returning(5, "__index__", base=float)(2.5),
    ]
    return values + warning_values() + module_instances()


def warning_values():
    """Values whose conversion succeeds with a DeprecationWarning: swept once
    with warnings as errors and once with warnings ignored."""
    return [returning(True, "__int__")(), returning(Int(4), "__int__")(), returning(Float(2.5), "__float__")()]


# --- running calls ---------------------------------------------------------------


class Sweep:
    def __init__(self, trace):
        self.trace = trace
        self.calls = 0
        self.failures = []

    def call(self, label, fn, *args, **kwargs):
        self.calls += 1
        if self.trace:
            print(label, safe_text(args), safe_text(kwargs), flush=True)
        try:
            fn(*args, **kwargs)
        except SystemError as e:
            self.failures.append(f"{label} {safe_text(args)} {safe_text(kwargs)}: SystemError: {e}")
        except (Exception, KeyboardInterrupt):
            pass


def safe_text(obj):
    try:
        text = repr(obj)
    except BaseException:
        text = f"<{type(obj).__name__}>"
    return text if len(text) < 200 else text[:200] + "..."


def signature_count(fn):
    """The number of positional parameters, or None when unknown or variable."""
    try:
        params = inspect.signature(fn).parameters.values()
    except (TypeError, ValueError):
        return None
    if any(p.kind in (p.VAR_POSITIONAL, p.VAR_KEYWORD) for p in params):
        return None
    return sum(1 for p in params if p.kind in (p.POSITIONAL_ONLY, p.POSITIONAL_OR_KEYWORD))


def sweep_callable(sweep, label, fn, values, baselines, counts, keywords=True):
    """Calls fn with every hostile value in every position, the other positions
    holding one of the baselines; with every value for every keyword, alone and
    after a baseline argument."""
    for n in counts:
        if n == 0:
            sweep.call(label, fn)
        for h in values:
            if n:
                sweep.call(label, fn, *[h] * n)
            for pos in range(n):
                for b in baselines:
                    args = [b] * n
                    args[pos] = h
                    sweep.call(label, fn, *args)
    for key in KEYWORDS if keywords else ():
        for h in values:
            sweep.call(label, fn, **{key: h})
            sweep.call(label, fn, baselines[0], **{key: h})


def is_read_only(obj, name):
    try:
        setattr(copy_of(obj), name, obj)
    except AttributeError as e:
        return "not writable" in str(e)
    except Exception:
        pass
    return False


def sweep_class(sweep, cls, values, receivers):
    name_of = cls.__name__

    # The class called as a constructor, and __init__ on live instances.
    sweep_callable(sweep, f"{name_of}()", cls, values, [1, 1.0, None, receivers[-1]], COUNTS)
    for obj in receivers:
        sweep_callable(sweep, f"{name_of}.__init__", copy_of(obj).__init__, values, [1, 1.0, None, obj], COUNTS[:6])
    sweep.call("__new__ of another class", cls.__new__, int)
    sweep.call("__new__ without a class", cls.__new__)

    for name, attr in sorted(vars(cls).items()):
        if name in ("__new__", "__init__", "__doc__", "__pyx_vtable__"):
            continue
        # Properties: read, written and deleted.
        if isinstance(attr, (types.GetSetDescriptorType, types.MemberDescriptorType, property)):
            for obj in receivers:
                sweep.call(f"get {name_of}.{name}", getattr, obj, name)
                sweep.call(f"del {name_of}.{name}", delattr, copy_of(obj), name)
            if is_read_only(receivers[0], name):
                continue
            for obj in receivers[:2]:
                for h in values:
                    sweep.call(f"set {name_of}.{name}", setattr, copy_of(obj), name, h)
            continue
        if not callable(attr):
            continue
        if name == "__setstate__":
            for obj in receivers:
                for state in hostile_states(obj.__reduce__()[1][2], values):
                    sweep.call(f"{name_of}.__setstate__", copy_of(obj).__setstate__, state)
        # Slot wrappers take their operands by position only and reach the
        # same functions as the operators below; methods get the full sweep.
        count = signature_count(attr)
        if isinstance(attr, types.WrapperDescriptorType) and count is not None:
            counts = (max(count - 2, 0), count - 1, count)
            obj = receivers[-1]
            bound = getattr(copy_of(obj), name)
            sweep_callable(sweep, f"{name_of}.{name}", bound, values, [obj, 1], counts, keywords=False)
        else:
            for obj in receivers:
                bound = getattr(copy_of(obj), name)
                sweep_callable(sweep, f"{name_of}.{name}", bound, values, [obj, 1, 1.0, None], COUNTS[:6])
        for h in values:
            sweep.call(f"{name_of}.{name} unbound", attr, h)

    # Operators, items and the generic protocols, in both operand orders.
    for obj in receivers:
        try:
            item = obj[0]  # a value the class takes as an item, for hostile keys
        except Exception:
            item = 1
        for op in UNARY:
            sweep.call(f"{op.__name__}({name_of})", op, copy_of(obj))
        for h in values:
            for op in BINARY:
                sweep.call(f"{name_of} {op.__name__} h", op, copy_of(obj), h)
                sweep.call(f"h {op.__name__} {name_of}", op, h, copy_of(obj))
            for op in INPLACE:
                sweep.call(f"{name_of} {op.__name__}= h", op, copy_of(obj), h)
                sweep.call(f"h {op.__name__}= {name_of}", op, copy_of(h), obj)
            sweep.call(f"{name_of}(h)", copy_of(obj), h)
            sweep.call(f"{name_of}[h]", operator.getitem, obj, h)
            sweep.call(f"{name_of}[h] = 1", operator.setitem, copy_of(obj), h, 1)
            sweep.call(f"{name_of}[h] = item", operator.setitem, copy_of(obj), h, item)
            sweep.call(f"{name_of}[0] = h", operator.setitem, copy_of(obj), 0, h)
            sweep.call(f"{name_of}[h] = h", operator.setitem, copy_of(obj), h, h)
            sweep.call(f"del {name_of}[h]", operator.delitem, copy_of(obj), h)
            sweep.call(f"{name_of}.new_attribute = h", setattr, copy_of(obj), "new_attribute", h)
            sweep.call(f"{name_of}.__class__ = type(h)", setattr, copy_of(obj), "__class__", type(h))
    sweep.call(f"subclass of {name_of}", type, "Sub", (cls,), {})
    sweep.call(f"set attribute of {name_of}", setattr, cls, "new_attribute", 1)
    for name in list(vars(cls)):
        sweep.call(f"del {name_of}.{name}", delattr, cls, name)
        sweep.call(f"set {name_of}.{name}", setattr, cls, name, None)


class TupleSub(tuple):
    pass


def hostile_states(good, values):
    """State tuples around the accepted state `good`: every hostile value as
    each item (and as one item past the fields), every length up to one past
    the fields, and a tuple subclass."""
    items = list(good) + [0]
    for pos in range(len(items)):
        for h in values:
            yield tuple(items[:pos] + [h] + items[pos + 1 :])
    for length in range(len(items) + 1):
        yield tuple(items[:length])
    yield TupleSub(good)


def sweep_reconstructor(sweep, name, fn, values):
    """The class, an accepted tag and an accepted state, with each hostile
    value in each place in turn, so that it reaches the steps after the
    checks of the others: by position and by keyword."""
    cls = CLASSES[name.removeprefix("__pyx_unpickle_")]
    good = cls.__new__(cls).__reduce__()[1]
    params = ("__pyx_type", "__pyx_checksum", "__pyx_state")
    for pos in range(3):
        for h in values:
            args = list(good)
            args[pos] = h
            sweep.call(name, fn, *args)
            sweep.call(name, fn, **dict(zip(params, args)))
    for tag in (good[1], float(good[1]), Int(good[1]), returning(good[1], "__int__")()):
        for state in hostile_states(good[2], values):
            sweep.call(name, fn, cls, tag, state)


def copy_of(obj):
    """A second object in the state of obj, where the class allows one, so that
    in-place operations, setters and iteration leave obj as it was."""
    cls = type(obj)
    if cls not in CLASSES.values():
        return obj
    fresh = cls.__new__(cls)
    try:
        if hasattr(cls, "__setitem__"):
            for i in range(len(obj)):
                fresh[i] = obj[i]
        else:
            for name, attr in vars(cls).items():
                if isinstance(attr, types.GetSetDescriptorType):
                    setattr(fresh, name, getattr(obj, name))
    except Exception:
        return obj
    return fresh


def main(argv):
    target = argv[1]
    sweep = Sweep(trace="--trace" in argv)
    values = hostile_values()
    # Everything once with warnings turned into errors, then the values that
    # warn once more with warnings ignored.
    for action, sweep_values in (("error", values), ("ignore", warning_values())):
        warnings.simplefilter(action)
        if target == "functions":
            for name, fn in sorted(FUNCTIONS.items()):
                sweep_callable(sweep, name, fn, sweep_values, [1, None, ()], COUNTS[:6])
                if name.startswith("__pyx_unpickle_"):
                    sweep_reconstructor(sweep, name, fn, sweep_values)
        else:
            cls = CLASSES[target]
            sweep_class(sweep, cls, sweep_values, [v for v in values if type(v) is cls])
    for failure in sweep.failures[:50]:
        print("FAILURE", failure)
    print(f"calls={sweep.calls} failures={len(sweep.failures)}", flush=True)
    return 1 if sweep.failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
