"""Transform classes as objects: class properties, method and property tables,
__new__, freelists, the typed-operation tables and allocation failures."""

import ctypes
import gc
import math
import sys
import weakref

import pytest

from reference import fields
from vornik import Transform2D, Transform3D, Vec2, Vec3

CLASSES = [Transform2D, Transform3D]
VEC = {Transform2D: Vec2, Transform3D: Vec3}
DIM = {Transform2D: 2, Transform3D: 3}
NFIELDS = {Transform2D: 6, Transform3D: 12}

Py_TPFLAGS_IMMUTABLETYPE = 1 << 8
Py_TPFLAGS_HEAPTYPE = 1 << 9
Py_TPFLAGS_BASETYPE = 1 << 10
Py_TPFLAGS_HAVE_GC = 1 << 14


@pytest.mark.parametrize(
    "cls, doc",
    [(Transform2D, "2D linear transformation (2*3 matrix)."), (Transform3D, "3D linear transformation (3*4 matrix).")],
)
def test_class_identity(cls, doc):
    assert cls.__doc__ == doc
    assert cls.__module__ == "vornik._vornik"
    assert cls.__bases__ == (object,)
    assert repr(cls) == f"<class 'vornik._vornik.{cls.__name__}'>"


@pytest.mark.parametrize("cls", CLASSES)
def test_classes_are_final_and_immutable(cls):
    name = cls.__name__
    assert cls.__flags__ & Py_TPFLAGS_IMMUTABLETYPE
    # Static types: the freelists take no reference to the type of an instance.
    assert not cls.__flags__ & (Py_TPFLAGS_HEAPTYPE | Py_TPFLAGS_BASETYPE | Py_TPFLAGS_HAVE_GC)
    with pytest.raises(TypeError, match=f"^type 'vornik._vornik.{name}' is not an acceptable base type$"):
        type("Sub", (cls,), {})
    with pytest.raises(TypeError, match=f"^cannot set 'extra' attribute of immutable type 'vornik._vornik.{name}'$"):
        cls.extra = 1
    with pytest.raises(TypeError, match="immutable type"):
        del cls.rotating
    t = cls()
    assert not hasattr(t, "__dict__") and not gc.is_tracked(t)
    with pytest.raises(AttributeError):
        t.extra = 1
    with pytest.raises(TypeError, match=f"^cannot create weak reference to 'vornik._vornik.{name}' object$"):
        weakref.ref(t)


METHODS = ["translating", "rotating", "scaling", "__repr__", "is_close", "translate_ip", "translated",
           "rotate_ip", "rotated", "scale_ip", "scaled"]
PROPERTIES = {
    Transform2D: ["x", "y", "origin", "determinant", "rotation", "scale"],
    Transform3D: ["x", "y", "z", "origin", "determinant"],
}
DOCS = {
    "translating": "Create a translation transform.",
    "rotating": "Create a rotation transform.",
    "scaling": "Create a scale transform.",
    "is_close": "Determine if the two transforms are close enough.\n\n        See Also: `math.is_close()`\n        ",
    "translate_ip": "Apply translation to this transform inplace.",
    "translated": "Apply translation to a copy of this transform.",
    "rotate_ip": "Apply rotation to this transform inplace.",
    "rotated": "Apply rotation to a copy of this transform.",
    "scale_ip": "Apply scaling to this transform inplace.",
    "scaled": "Apply scaling to a copy of this transform.",
    "x": "Base vector X.",
    "y": "Base vector Y.",
    "z": "Base vector Z.",
    "origin": "Origin vector.",
    "determinant": "Compute the determinant of the matrix.",
    "rotation": "Get the rotation angle this transform represents.",
    "scale": "Get the scaling transformation this transform represents.",
}


@pytest.mark.parametrize("cls", CLASSES)
def test_methods_and_properties_in_order_with_their_docstrings(cls):
    names = list(vars(cls))
    # __repr__ shares its place in the class dict with the slot's wrapper.
    assert [n for n in names if n in METHODS and n != "__repr__"] == [n for n in METHODS if n != "__repr__"]
    assert [n for n in names if n in DOCS and n not in METHODS] == PROPERTIES[cls]
    for name in METHODS[:3] + METHODS[4:] + PROPERTIES[cls]:
        assert getattr(cls, name).__doc__ == DOCS[name], name
    assert cls.__repr__.__doc__ is None or cls.__dict__["__repr__"].__doc__ is None
    assert "__call__" in vars(cls) and "__iter__" not in vars(cls)


@pytest.mark.parametrize("cls", CLASSES)
def test_slot_wrapper_docstrings(cls):
    name, n = cls.__name__, {Transform2D: 3, Transform3D: 4}[cls]
    columns = (
        "\n\n        0: Base vector X\n        1: Base vector Y\n        2: Origin vector\n        "
        if cls is Transform2D
        else "\n\n        0: Base vector X\n        1: Base vector Y\n        2: Base vector Z\n        3: Origin vector\n        "
    )
    eq_doc = f"Perform exact comparison.\n\n        See Also: `{name}.is_close()`\n        "
    assert cls.__eq__.__doc__ == cls.__ne__.__doc__ == eq_doc
    assert cls.__getitem__.__doc__ == "Get a column of the transformation matrix." + columns
    assert cls.__setitem__.__doc__ == "Set a column of the transformation matrix." + columns
    assert cls.__len__.__doc__ == f"The amount of columns. Is always {n} for `{name}`s."
    assert cls.__mul__.__doc__ == "Transform a copy of the vector."
    assert cls.__matmul__.__doc__ == f"Transform a copy of the `{name}` on the right."
    assert cls.__imatmul__.__doc__ == f"Transform this `{name}` inplace with the other `{name}`."
    assert cls.__invert__.__doc__ == "Get the invert transform."
    # The interpreter's own records are left alone.
    assert Vec2.__mul__.__doc__ == "Return self*value."


@pytest.mark.parametrize("cls", CLASSES)
@pytest.mark.parametrize("name", ["translating", "rotating", "scaling"])
def test_static_constructors_are_plain_functions(cls, name):
    assert type(cls.__dict__[name]) is staticmethod
    function = getattr(cls, name)
    assert function is getattr(cls(), name)
    assert function.__self__ is None
    assert function.__module__ == "vornik._vornik"
    assert function.__name__ == name


@pytest.mark.parametrize("cls", CLASSES)
def test_unfilled_slots_are_the_interpreters(cls):
    t = cls()
    assert bool(cls.__new__(cls)) is True  # through the length
    for op in (lambda: t + t, lambda: t - t, lambda: -t, lambda: t / 2, lambda: abs(t), lambda: t < t):
        with pytest.raises(TypeError):
            op()
    with pytest.raises(TypeError):
        t *= 2
    it = iter(t)
    assert type(it).__name__ == "iterator"  # the sequence protocol's own


# --- __new__ and the freelists ------------------------------------------------------------------


@pytest.mark.parametrize("cls", CLASSES)
def test_new_gives_the_zero_matrix_without_running_init(cls):
    t = cls.__new__(cls, 1, 2, key=3)
    assert type(t) is cls
    assert fields(t) == (0.0,) * NFIELDS[cls]
    assert t.determinant == 0.0


@pytest.mark.parametrize("cls", CLASSES)
def test_released_transform_is_reused_zeroed(cls):
    keep = cls.rotating(*((Vec3(0, 0, 1),) if cls is Transform3D else ()), 0.5)
    for make in (lambda: cls.__new__(cls), lambda: ~keep, lambda: keep @ keep, lambda: cls.scaling(VEC[cls](2))):
        released = cls(*range(1, NFIELDS[cls] + 1))
        ident = id(released)
        del released
        result = make()
        assert id(result) == ident
        del result
    released = cls(*range(1, NFIELDS[cls] + 1))
    ident = id(released)
    del released
    fresh = cls.translating(VEC[cls](0))
    assert id(fresh) == ident and fresh == cls()  # the static constructors rely on the zero fill


def test_freelists_of_the_two_classes_never_share():
    a = Transform2D()
    ident = id(a)
    del a
    b = Transform3D.__new__(Transform3D)
    assert id(b) != ident
    assert id(Transform2D.__new__(Transform2D)) == ident


@pytest.mark.skipif(sys.getallocatedblocks() == 0, reason="the allocator in use does not count blocks")
def test_freelist_keeps_at_most_1024_transforms(freelist_counts):
    freed, kept_3d, taken, one_more = freelist_counts("Transform2D", "Transform3D", 1024)
    assert 1000 <= freed <= 1003
    assert 10 <= kept_3d <= 12
    assert 0 <= taken <= 2
    assert one_more == taken + 1


# --- typed-operation tables ---------------------------------------------------------------------

LD = ctypes.c_longdouble
P = ctypes.c_void_p
_capsule_pointer = ctypes.PYFUNCTYPE(P, ctypes.py_object, ctypes.c_char_p)(("PyCapsule_GetPointer", ctypes.pythonapi))
_decref = ctypes.PYFUNCTYPE(None, P)(("Py_DecRef", ctypes.pythonapi))


def signatures(cls):
    """(declared name, result, argument types after self) in slot order."""
    d, n = DIM[cls], NFIELDS[cls]
    head = [("identity", None, []), ("___init___0", None, []), ("___init___1", None, [LD] * n),
            ("___init___2", None, [P] * (d + 1)), ("___init___3", None, [P]), ("copy", P, [])]
    maps = [(f"{kind}{axis}", LD, [LD] * d) for axis in "xyz"[:d] for kind in ("tdot", "mul")]
    tail = [("___call___0", P, [P]), ("___call___1", P, [P]), ("_determinant", LD, [])]
    if cls is Transform2D:
        tail += [("get_rotation", LD, []), ("set_rotation", None, [LD]), ("get_scale_x", LD, []),
                 ("get_scale_y", LD, []), ("set_scale_x", None, [LD]), ("set_scale_y", None, [LD])]
    return head + maps + tail


def table(cls):
    """The typed operations of cls by declared name; objects go in and come out as Python objects."""
    address = _capsule_pointer(cls.__dict__["__pyx_vtable__"], None)
    sigs = signatures(cls)
    pointers = (P * len(sigs)).from_address(address)

    def wrap(pointer, result, argtypes):
        function = ctypes.PYFUNCTYPE(result, P, *argtypes)(pointer)

        def call(*args):
            native = [id(a) if isinstance(a, (cls, VEC[cls])) else a for a in args]
            out = function(*native)
            if result is not P:
                return out
            obj = ctypes.cast(out, ctypes.py_object).value
            _decref(out)  # the operation's own new reference
            return obj

        return call

    return address, {name: wrap(pointers[i], r, a) for i, (name, r, a) in enumerate(sigs)}


@pytest.mark.parametrize("cls, slots", [(Transform2D, 19), (Transform3D, 15)])
def test_instances_point_at_the_published_table(cls, slots):
    address, ops = table(cls)
    assert len(ops) == slots
    v = VEC[cls](1)
    for t in (cls(), cls.__new__(cls), ~cls(), cls() @ cls(), cls.scaling(v), cls().translated(v)):
        assert ctypes.c_void_p.from_address(id(t) + 16).value == address


@pytest.mark.parametrize("cls", CLASSES)
def test_typed_constructor_forms_and_copy(cls):
    _, ops = table(cls)
    d, n = DIM[cls], NFIELDS[cls]
    values = [1.5 * k - 4 for k in range(n)]
    t = cls(*values)
    ops["identity"](t)
    assert t == cls()
    ops["___init___1"](t, *values)
    assert t == cls(*values)
    u = cls.__new__(cls)
    ops["___init___0"](u)
    assert u == cls()
    ops["___init___3"](u, t)
    assert u == t
    columns = [VEC[cls](*values[k * d:(k + 1) * d]) for k in range(d + 1)]
    w = cls()
    ops["___init___2"](w, *columns)
    assert w == t
    copy = ops["copy"](t)
    assert type(copy) is cls and copy is not t and copy == t


def test_typed_point_maps():
    _, ops = table(Transform2D)
    identity = Transform2D()
    assert [ops[k](identity, 3, 4) for k in ("tdotx", "mulx", "tdoty", "muly")] == [3, 3, 4, 4]
    t = Transform2D(2, 0, 0, 3, 5, 6)
    assert [ops[k](t, 1, 1) for k in ("tdotx", "mulx", "tdoty", "muly")] == [2, 7, 3, 9]
    _, ops3 = table(Transform3D)
    u = Transform3D(*range(1, 13))
    p = (1.0, -2.0, 0.5)
    expected = u * Vec3(*p)
    linear = expected - u.origin
    assert [ops3[f"mul{a}"](u, *p) for a in "xyz"] == list(expected)
    assert [ops3[f"tdot{a}"](u, *p) for a in "xyz"] == list(linear)


@pytest.mark.parametrize("cls", CLASSES)
def test_typed_application_composition_and_determinant(cls):
    _, ops = table(cls)
    n = NFIELDS[cls]
    t = cls(*[(k * 7 % 5) - 1.5 for k in range(n)])
    u = cls(*[(k * 3 % 4) + 0.25 for k in range(n)])
    v = VEC[cls](*[2.5, -1, 3][: DIM[cls]])
    assert ops["___call___0"](t, v) == t * v
    assert ops["___call___1"](t, u) == t @ u
    assert ops["_determinant"](t) == t.determinant
    assert math.isnan(ops["_determinant"](cls(*[math.nan] + [1] * (n - 1))))
    assert ops["_determinant"](cls(*[1] * (n - 1) + [math.nan])) == 0  # a NaN origin does not matter


def test_typed_rotation_and_scale_of_transform2d():
    _, ops = table(Transform2D)
    t = Transform2D(2, 0, 0, -3, 5, 6)
    assert ops["get_rotation"](t) == t.rotation == 0.0
    assert (ops["get_scale_x"](t), ops["get_scale_y"](t)) == tuple(t.scale) == (2.0, -3.0)
    u = Transform2D(t)
    ops["set_rotation"](t, math.pi / 2)
    u.rotation = math.pi / 2
    assert t == u
    ops["set_scale_x"](t, 4)
    ops["set_scale_y"](t, -1)
    u.scale = Vec2(4, -1)
    assert t == u and t.origin == Vec2(5, 6)


# --- allocation failures ------------------------------------------------------------------------


def test_allocation_failures(allocation_failures):
    results = allocation_failures(
        """
        from operator import imatmul
        from vornik import Transform2D, Transform3D, Vec2, Vec3, Vec2i, Vec3i

        # Empty every freelist, so that the next object comes from the allocator.
        keep = [cls() for cls in (Transform2D, Transform3D) for _ in range(1100)]
        keep += [cls() for cls in (Vec2, Vec3) for _ in range(4200)]

        for cls, vec, ivec in ((Transform2D, Vec2, Vec2i), (Transform3D, Vec3, Vec3i)):
            # Prepared argument tuples: a call with them allocates nothing more.
            angle = (vec(0, 0, 1), 1.0) if cls is Transform3D else (1.0,)
            t, v = cls.rotating(*angle, vec(1)), vec(2)
            rotated, rotate_ip, iv = t.rotated, t.rotate_ip, ivec(2)
            many = (1.0,) * (7 if cls is Transform2D else 13)  # one more than the class takes
            name = cls.__name__
            calls = {
                "mul": (lambda: t * v), "matmul": (lambda: t @ t), "invert": (lambda: ~t),
                "call vector": (lambda: t(v)), "call transform": (lambda: t(t)),
                "translating": (lambda: cls.translating(v)), "rotating": (lambda: cls.rotating(*angle)),
                "scaling": (lambda: cls.scaling(v)), "translated": (lambda: t.translated(v)),
                "scaled": (lambda: t.scaled(v)), "rotated": (lambda: rotated(*angle)),
                "x": (lambda: t.x), "origin": (lambda: t.origin), "item": (lambda: t[0]),
                "new": (lambda: cls.__new__(cls)), "call": (lambda: cls()), "call copy": (lambda: cls(t)),
                "vector times": (lambda: v * t),
                "integer vector times": (lambda: iv * t),
                # The allocation comes before the keyword and count checks, in
                # the class call as in the generic type call.
                "call keyword": (lambda: cls(x=1)), "call count": (lambda: cls(*many)),
                "type call keyword": (lambda: type.__call__(cls, x=1)),
                "type call count": (lambda: type.__call__(cls, *many)),
            }
            if cls is Transform2D:
                calls["scale"] = lambda: t.scale
            for label, call in calls.items():
                results[f"{name} {label}"] = attempt(call)
            before = [list(c) for c in t]
            for label, call in (("imatmul", lambda: imatmul(t, t)), ("rotate_ip", lambda: rotate_ip(*angle))):
                results[f"{name} {label}"] = attempt(call)
            results[f"{name} in place changed"] = [list(c) for c in t] != before
        """
    )
    for cls in CLASSES:
        name = cls.__name__
        q = f"vornik._vornik.{name}"
        vec = VEC[cls].__name__
        vq = f"vornik._vornik.{vec}"
        expected = {
            "mul": [f"{q}.__mul__"],
            "matmul": [f"{q}.__matmul__"],
            "invert": [f"{q}.__invert__"],
            "call vector": [f"{q}.__call__", f"{q}._{name}___call___0"],
            "call transform": [f"{q}.__call__", f"{q}._{name}___call___1"],
            "translating": [f"{q}.translating"],
            "rotating": [f"{q}.rotating"],
            "scaling": [f"{q}.scaling"],
            "translated": [f"{q}.translated", f"{q}.copy"],
            "scaled": [f"{q}.scaled", f"{q}.copy"],
            "rotated": [f"{q}.rotated", f"{q}.copy"],
            "x": [f"{q}.x.__get__"],
            "origin": [f"{q}.origin.__get__"],
            "item": [f"{q}.__getitem__"],
            "new": [],
            "call": [],
            "call copy": [],
            "call keyword": [],
            "call count": [],
            "type call keyword": [],
            "type call count": [],
            "vector times": [f"{vq}.__mul__", f"{vq}._{vec}___mul___2"],
            "integer vector times": [f"{vq}i.__mul__", f"{vq}i._{vec}i___mul___2"],
            # the in-place forms allocate nothing
            "imatmul": "no error",
            "rotate_ip": "no error",
        }
        if cls is Transform2D:
            expected["scale"] = [f"{q}.scale.__get__"]
        for label, entries in expected.items():
            assert results[f"{name} {label}"] == entries, label
        assert results[f"{name} in place changed"]
