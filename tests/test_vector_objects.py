"""Vector classes as objects: class properties, __new__, freelists and the typed-operation tables."""

import ctypes
import gc
import math
import operator
import sys
import weakref

import pytest

from vornik import _vornik
from vornik import Vec2, Vec2i, Vec3, Vec3i, Vec4, Vec4i

CLASSES = [Vec2, Vec3, Vec4, Vec2i, Vec3i, Vec4i]
ITERATORS = [getattr(_vornik, f"_{c.__name__}iterator") for c in CLASSES]
FLOAT = {Vec2, Vec3, Vec4}
DIM = {Vec2: 2, Vec3: 3, Vec4: 4, Vec2i: 2, Vec3i: 3, Vec4i: 4}
OTHER_KIND = {Vec2: Vec2i, Vec3: Vec3i, Vec4: Vec4i, Vec2i: Vec2, Vec3i: Vec3, Vec4i: Vec4}
SMALLER = {
    Vec2: {},
    Vec3: {"2": Vec2},
    Vec4: {"2": Vec2, "3": Vec3},
    Vec2i: {},
    Vec3i: {"2": Vec2i},
    Vec4i: {"2": Vec2i, "3": Vec3i},
}

Py_TPFLAGS_IMMUTABLETYPE = 1 << 8
Py_TPFLAGS_HEAPTYPE = 1 << 9
Py_TPFLAGS_BASETYPE = 1 << 10
Py_TPFLAGS_HAVE_GC = 1 << 14


def comps(v):
    return tuple(getattr(v, c) for c in "xyzw"[: DIM[type(v)]])


@pytest.mark.parametrize(
    "cls, doc",
    [
        (Vec2, "2D vector."),
        (Vec3, "3D vector."),
        (Vec4, "4D vector."),
        (Vec2i, "2D integer vector."),
        (Vec3i, "3D integer vector."),
        (Vec4i, "4D integer vector."),
    ],
)
def test_class_identity(cls, doc):
    assert cls.__doc__ == doc
    assert cls.__module__ == "vornik._vornik"
    assert cls.__qualname__ == cls.__name__
    assert cls.__bases__ == (object,)
    assert repr(cls) == f"<class 'vornik._vornik.{cls.__name__}'>"


@pytest.mark.parametrize("cls", CLASSES + ITERATORS)
def test_classes_are_final_and_immutable(cls):
    assert cls.__flags__ & Py_TPFLAGS_IMMUTABLETYPE
    # Static types: the freelists take no reference to the type of an instance.
    assert not cls.__flags__ & (Py_TPFLAGS_HEAPTYPE | Py_TPFLAGS_BASETYPE | Py_TPFLAGS_HAVE_GC)
    with pytest.raises(TypeError, match=f"^type 'vornik._vornik.{cls.__name__}' is not an acceptable base type$"):
        type("Sub", (cls,), {})
    with pytest.raises(TypeError, match=f"^cannot set 'extra' attribute of immutable type 'vornik._vornik.{cls.__name__}'$"):
        cls.extra = 1


@pytest.mark.parametrize("cls", CLASSES)
def test_class_attributes_cannot_be_deleted(cls):
    with pytest.raises(TypeError, match=f"^cannot set 'x' attribute of immutable type 'vornik._vornik.{cls.__name__}'$"):
        del cls.x
    assert cls().x == 0


@pytest.mark.parametrize("cls", CLASSES)
def test_instances_have_no_dict_weakrefs_or_gc(cls):
    v = cls()
    assert not hasattr(v, "__dict__")
    assert not gc.is_tracked(v)
    with pytest.raises(AttributeError):
        v.extra = 1
    with pytest.raises(TypeError, match=f"^cannot create weak reference to 'vornik._vornik.{cls.__name__}' object$"):
        weakref.ref(v)


@pytest.mark.parametrize("cls", CLASSES)
def test_main_classes_publish_a_capsule(cls):
    capsule = cls.__dict__["__pyx_vtable__"]
    assert type(capsule).__name__ == "PyCapsule"
    assert repr(capsule).startswith("<capsule object NULL at ")


@pytest.mark.parametrize("cls", ITERATORS)
def test_iterator_classes_have_no_table(cls):
    assert "__pyx_vtable__" not in cls.__dict__
    assert not hasattr(cls, "__pyx_vtable__")


UNSUPPORTED = [
    operator.floordiv,
    operator.mod,
    operator.pow,
    divmod,
    operator.lshift,
    operator.rshift,
    operator.and_,
]


@pytest.mark.parametrize("cls", CLASSES)
@pytest.mark.parametrize("op", UNSUPPORTED, ids=lambda op: op.__name__)
def test_operators_without_a_slot_are_refused_by_the_interpreter(cls, op, entries):
    with pytest.raises(TypeError) as e:
        op(cls(2), cls(1))
    assert entries(e) == []
    with pytest.raises(TypeError):
        op(cls(2), 2)


@pytest.mark.parametrize("cls", CLASSES)
def test_unary_and_other_protocols_without_a_slot(cls):
    v = cls(1)
    with pytest.raises(TypeError, match="bad operand type for abs"):
        abs(v)
    with pytest.raises(TypeError, match="bad operand type for unary ~"):
        ~v
    with pytest.raises(TypeError, match="object is not callable"):
        v()
    with pytest.raises(TypeError):
        memoryview(v)
    assert not hasattr(v, "__str__") or type(v).__str__ is object.__str__


# --- __new__ ---------------------------------------------------------------------------------


@pytest.mark.parametrize("cls", CLASSES)
def test_new_gives_a_zero_vector_without_running_init(cls):
    v = cls.__new__(cls)
    assert type(v) is cls
    zero = 0.0 if cls in FLOAT else 0
    assert comps(v) == (zero,) * DIM[cls]
    assert all(type(c) is type(zero) for c in comps(v))
    # Every argument after the class is ignored, positional or keyword.
    w = cls.__new__(cls, 5, 6, "seven", key=1)
    assert comps(w) == (zero,) * DIM[cls]


@pytest.mark.parametrize(
    "args, message",
    [
        ((), "vornik._vornik.Vec2.__new__(): not enough arguments"),
        ((Vec3,), "vornik._vornik.Vec2.__new__(vornik._vornik.Vec3): vornik._vornik.Vec3 is not a subtype of vornik._vornik.Vec2"),
        ((int,), "vornik._vornik.Vec2.__new__(int): int is not a subtype of vornik._vornik.Vec2"),
        ((5,), "vornik._vornik.Vec2.__new__(X): X is not a type object (int)"),
    ],
)
def test_new_checks_its_class_argument_first(args, message, entries):
    with pytest.raises(TypeError) as e:
        Vec2.__new__(*args)
    assert str(e.value) == message
    assert entries(e) == []


# --- freelists ------------------------------------------------------------------------------


@pytest.mark.parametrize("cls", CLASSES)
def test_released_vector_is_reused_and_zeroed(cls):
    a = cls(7)
    ident = id(a)
    del a
    b = cls.__new__(cls)
    assert id(b) == ident
    zero = 0.0 if cls in FLOAT else 0
    assert comps(b) == (zero,) * DIM[cls]


def test_freelist_is_a_stack():
    a, b = Vec3(1), Vec3(2)
    ia, ib = id(a), id(b)
    del a
    del b
    assert id(first := Vec3.__new__(Vec3)) == ib
    assert id(second := Vec3.__new__(Vec3)) == ia
    del first, second


@pytest.mark.parametrize("cls", CLASSES)
def test_operator_results_come_from_the_freelist(cls):
    keep = cls(2)
    for make in (lambda: keep + 1, lambda: keep * keep, lambda: -keep, lambda: +keep):
        released = cls(9)
        ident = id(released)
        del released
        result = make()
        assert id(result) == ident
        del result


@pytest.mark.parametrize("cls", CLASSES)
def test_freelists_of_different_classes_never_share(cls):
    # Vectors of other classes may have the same instance size; they still keep their own lists.
    for other in CLASSES:
        if other is cls:
            continue
        a = cls(1)
        ident = id(a)
        del a
        b = other.__new__(other)
        assert id(b) != ident
        c = cls.__new__(cls)
        assert id(c) == ident
        del b, c


# Under PYTHONMALLOC=malloc (the sanitizer run) no blocks are counted.
@pytest.mark.skipif(sys.getallocatedblocks() == 0, reason="the allocator in use does not count blocks")
@pytest.mark.parametrize("cls", CLASSES)
def test_freelist_keeps_at_most_4096_vectors(cls, freelist_counts):
    other = CLASSES[(CLASSES.index(cls) + 1) % len(CLASSES)]
    freed, other_kept, taken, one_more = freelist_counts(cls.__name__, other.__name__, 4096)
    assert 1000 <= freed <= 1003
    assert 10 <= other_kept <= 12
    assert 0 <= taken <= 2
    assert one_more == taken + 1


# --- typed-operation tables -----------------------------------------------------------------

FORMS = {
    2: ["", "S", "O", "V", "SS"],
    3: ["", "S", "O", "V", "S2", "2S", "SSS"],
    4: ["", "S", "O", "V", "S3", "22", "3S", "SS2", "S2S", "2SS", "SSSS"],
}
ARITHMETIC = ["add", "iadd", "sub", "isub", "mul", "imul", "truediv", "itruediv"]

_capsule_pointer = ctypes.PYFUNCTYPE(ctypes.c_void_p, ctypes.py_object, ctypes.c_char_p)(
    ("PyCapsule_GetPointer", ctypes.pythonapi)
)


def table(cls):
    """The typed operations of cls, by declared name, as callables."""
    scalar = ctypes.c_longdouble if cls in FLOAT else ctypes.c_int64
    obj = ctypes.py_object
    names = [f"___init___{i}" for i in range(len(FORMS[DIM[cls]]))]
    protos = [
        ctypes.PYFUNCTYPE(None, obj, *[scalar if k == "S" else obj for k in form]) for form in FORMS[DIM[cls]]
    ]
    for op in ["add", "sub", "mul", "truediv"]:
        for prefix in ["", "i"]:
            names += [f"___{prefix}{op}___0", f"___{prefix}{op}___1"]
            protos += [ctypes.PYFUNCTYPE(obj, obj, obj), ctypes.PYFUNCTYPE(obj, obj, scalar)]
        if op == "mul" and DIM[cls] < 4:
            names.append("___mul___2")
            protos.append(ctypes.PYFUNCTYPE(obj, obj, obj))
    address = _capsule_pointer(cls.__dict__["__pyx_vtable__"], None)
    pointers = (ctypes.c_void_p * len(names)).from_address(address)
    # A slot whose operation needs a class that is not built yet may be empty.
    return address, {
        name: proto(pointers[i]) if pointers[i] else None for i, (name, proto) in enumerate(zip(names, protos))
    }


@pytest.mark.parametrize("cls, slots", [(Vec2, 22), (Vec3, 24), (Vec4, 27), (Vec2i, 22), (Vec3i, 24), (Vec4i, 27)])
def test_instances_point_at_the_published_table(cls, slots):
    address, ops = table(cls)
    assert len(ops) == slots
    for v in (cls(), cls.__new__(cls), cls(1) + 1, -cls(2)):
        # The table pointer follows the object header (reference count and type).
        assert ctypes.c_void_p.from_address(id(v) + 16).value == address


def form_arguments(cls, form):
    """Python arguments and their typed-form counterparts for one constructor form."""
    scalars = iter([3, -4, 5, -6] if cls in FLOAT else [3, -4, 5, 2**62 + 1])
    py, native = [], []
    for kind in form:
        if kind == "S":
            s = next(scalars)
            py.append(s)
            native.append(s)
            continue
        vec = {"O": OTHER_KIND[cls], "V": cls}.get(kind) or SMALLER[cls][kind]
        arg = vec(*[next(scalars) for _ in range(DIM[vec])])
        py.append(arg)
        native.append(arg)
    return py, native


@pytest.mark.parametrize("cls", CLASSES)
def test_typed_constructor_forms_store_like_init(cls):
    _, ops = table(cls)
    for number, form in enumerate(FORMS[DIM[cls]]):
        py, native = form_arguments(cls, form)
        v = cls(7)
        ops[f"___init___{number}"](v, *native)
        assert comps(v) == comps(cls(*py)), form


def operand_pairs(cls):
    if cls in FLOAT:
        return cls(*[1.5, -2.0, 3.25, 10.0][: DIM[cls]]), cls(*[0.5, 4.0, -8.0, 3.0][: DIM[cls]]), 3.0
    return cls(*[7, -7, 2**62, -9][: DIM[cls]]), cls(*[2, 3, 4, -2][: DIM[cls]]), 3


@pytest.mark.parametrize("cls", CLASSES)
@pytest.mark.parametrize("op", ["add", "sub", "mul", "truediv"])
def test_typed_arithmetic_matches_the_operators(cls, op):
    _, ops = table(cls)
    a, b, s = operand_pairs(cls)
    binary = getattr(operator, op)
    for form, other in (("0", b), ("1", s)):
        before = comps(a)
        result = ops[f"___{op}___{form}"](a, other)
        assert type(result) is cls and result is not a
        assert comps(result) == comps(binary(a, other))
        assert comps(a) == before

        target = +a
        refs = sys.getrefcount(target)
        result = ops[f"___i{op}___{form}"](target, other)
        assert result is target
        del result
        assert sys.getrefcount(target) == refs
        assert comps(target) == comps(binary(a, other))


INT64_MIN, INT64_MAX = -(2**63), 2**63 - 1


@pytest.mark.parametrize(
    "make, expected",
    [
        # what no int64 holds: NaN gives 0, the rest the nearer end of the range
        (lambda F, I: F(math.nan), 0),
        (lambda F, I: F(-math.nan), 0),
        (lambda F, I: F(math.inf), INT64_MAX),
        (lambda F, I: F(-math.inf), INT64_MIN),
        (lambda F, I: F(1e300), INT64_MAX),
        (lambda F, I: F(-1e300), INT64_MIN),
        (lambda F, I: F(2.0**64), INT64_MAX),
        (lambda F, I: F(2.0**63), INT64_MAX),
        (lambda F, I: F(I(INT64_MAX)) + 1, INT64_MAX),
        (lambda F, I: F(I(INT64_MIN)) - 2, INT64_MIN),
        # inside the range: truncation toward zero of the 80-bit value
        (lambda F, I: F(I(INT64_MAX)), INT64_MAX),
        (lambda F, I: F(I(INT64_MAX)) - 1, INT64_MAX - 1),
        (lambda F, I: F(-(2.0**63)), INT64_MIN),
        (lambda F, I: F(I(INT64_MIN)) + 0.5, INT64_MIN + 1),
        (lambda F, I: F(I(2**62)) + 0.5, 2**62),
        (lambda F, I: F(-1.9), -1),
    ],
    ids=[
        "nan", "-nan", "inf", "-inf", "1e300", "-1e300", "2**64", "2**63", "max+1", "min-2",
        "max", "max-1", "min", "min+0.5", "2**62+0.5", "-1.9",
    ],
)
@pytest.mark.parametrize("cls", [Vec2i, Vec3i, Vec4i])
def test_typed_integer_form_from_floats_never_fails(cls, make, expected):
    # The typed form cannot report an error where __init__ raises: it stores
    # the nearest int64 instead.
    _, ops = table(cls)
    v = cls(7)
    ops["___init___2"](v, make(OTHER_KIND[cls], cls))
    assert comps(v) == (expected,) * DIM[cls]


@pytest.mark.parametrize("cls", [Vec2i, Vec3i, Vec4i])
def test_typed_integer_form_converts_each_component(cls):
    _, ops = table(cls)
    n = DIM[cls]
    v = cls(7)
    ops["___init___2"](v, OTHER_KIND[cls](*[math.nan, -math.inf, 2.0**70, -7.5][:n]))
    assert comps(v) == (0, INT64_MIN, INT64_MAX, -7)[:n]


@pytest.mark.parametrize("cls", [Vec2i, Vec3i, Vec4i])
def test_typed_integer_division_by_zero_raises(cls, entries):
    _, ops = table(cls)
    name = cls.__name__
    n = DIM[cls]
    dividend = (10, 20, 30, 40)[:n]
    v = cls(*dividend)
    # Each nonzero divisor component changes the component it reaches, so a
    # division that stopped at the zero would show.
    changing = (2, 4, 5, 8)[:n]
    zero_vectors = [cls(*[0 if i == k else changing[i] for i in range(n)]) for k in range(n)]
    for op in ("truediv", "itruediv"):
        for form, other in [("1", 0)] + [("0", z) for z in zero_vectors]:
            with pytest.raises(ZeroDivisionError) as e:
                ops[f"___{op}___{form}"](v, other)
            assert str(e.value) == "integer division by zero"
            assert entries(e) == [(f"vornik._vornik.{name}._{name}___{op}___{form}", "src/vornik/_vornik")]
            assert comps(v) == dividend, (op, other)


@pytest.mark.parametrize("cls", [Vec2i, Vec3i, Vec4i])
def test_typed_integer_division_of_the_minimum_by_minus_one_wraps(cls):
    _, ops = table(cls)
    v = cls(-(2**63))
    assert comps(ops["___truediv___1"](v, -1)) == (-(2**63),) * DIM[cls]
    assert comps(ops["___truediv___0"](v, cls(-1))) == (-(2**63),) * DIM[cls]
    ops["___itruediv___1"](v, -1)
    assert comps(v) == (-(2**63),) * DIM[cls]


# --- allocation failures ----------------------------------------------------------------------


def test_allocation_failures(allocation_failures):
    results = allocation_failures(
        """
        import operator
        from vornik import Vec2, Vec3, Vec4, Vec2i, Vec3i, Vec4i

        # Empty every freelist, so that the next vector comes from the allocator.
        keep = [cls() for cls in (Vec2, Vec3, Vec4, Vec2i, Vec3i, Vec4i) for _ in range(5000)]

        for cls in (Vec2, Vec3, Vec4, Vec2i, Vec3i, Vec4i):
            v, w = cls(2), cls(3)
            for op in ("add", "sub", "mul", "truediv"):
                results[f"{cls.__name__} {op} 0"] = attempt(lambda: getattr(operator, op)(v, w))
                results[f"{cls.__name__} {op} 1"] = attempt(lambda: getattr(operator, op)(v, 2))
            results[f"{cls.__name__} neg"] = attempt(lambda: -v)
            results[f"{cls.__name__} pos"] = attempt(lambda: +v)
            results[f"{cls.__name__} new"] = attempt(lambda: cls.__new__(cls))
            results[f"{cls.__name__} call"] = attempt(lambda: cls(1))
            # The allocation comes before the keyword and count checks, in the
            # class call as in the generic type call.
            many = (1,) * (len(v) + 1)
            for way, call in (("call", cls), ("type call", lambda *a, **k: type.__call__(cls, *a, **k))):
                results[f"{cls.__name__} {way} keyword"] = attempt(lambda: call(x=1))
                results[f"{cls.__name__} {way} count"] = attempt(lambda: call(*many))
            results[f"{cls.__name__} unchanged"] = [v.x, w.x]
        """
    )
    for cls in CLASSES:
        name = cls.__name__
        prefix = f"vornik._vornik.{name}"
        for op in ("add", "sub", "mul", "truediv"):
            for form in ("0", "1"):
                assert results[f"{name} {op} {form}"] == [f"{prefix}.__{op}__", f"{prefix}._{name}___{op}___{form}"]
        assert results[f"{name} neg"] == [f"{prefix}.__neg__"]
        assert results[f"{name} pos"] == [f"{prefix}.__pos__"]
        assert results[f"{name} new"] == []
        for label in ("call", "call keyword", "call count", "type call keyword", "type call count"):
            assert results[f"{name} {label}"] == [], label
        assert results[f"{name} unchanged"] == [2, 3]
