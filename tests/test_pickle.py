"""Pickling and copying: __reduce__, __setstate__, the module's reconstructors
and their layout checksums."""

import builtins
import copy
import hashlib
import pickle
import traceback
from collections import namedtuple

import pytest
from hypothesis import given, settings
from hypothesis import strategies as st

from reference import checked, fields, same_values
from vornik import _vornik as vk
from vornik import Transform2D, Transform3D, Vec2, Vec2i, Vec3, Vec3i, Vec4, Vec4i

VECTORS = [Vec2, Vec3, Vec4, Vec2i, Vec3i, Vec4i]
ITERATORS = [type(iter(cls())) for cls in VECTORS]
TRANSFORMS = [Transform2D, Transform3D]
CLASSES = [c for pair in zip(VECTORS, ITERATORS) for c in pair] + TRANSFORMS
PROTOCOLS = range(pickle.HIGHEST_PROTOCOL + 1)
STRINGSOURCE = "<stringsource>"


def vector_class(cls):
    return cls if cls in VECTORS else VECTORS[ITERATORS.index(cls)]


def dim(cls):
    if cls in TRANSFORMS:
        return TRANSFORMS.index(cls) + 2
    return {Vec2: 2, Vec3: 3, Vec4: 4, Vec2i: 2, Vec3i: 3, Vec4i: 4}[vector_class(cls)]


def is_float(cls):
    return cls in TRANSFORMS or vector_class(cls) in (Vec2, Vec3, Vec4)


def field_names(cls):
    """The fields in declaration order; a transform's by columns: x, y, (z,) origin."""
    axes = "xyz"[: dim(cls)]
    if cls in TRANSFORMS:
        return [column + axis for column in axes + "o" for axis in axes]
    names = list("xyzw"[: dim(cls)])
    return names if cls in VECTORS else names + ["index"]


def field_values(obj):
    """The fields of an object by name, floats as doubles."""
    cls = type(obj)
    if cls in TRANSFORMS:
        return dict(zip(field_names(cls), fields(obj)))
    if cls in ITERATORS:  # the sample's vector, one step in
        return {**field_values(sample(vector_class(cls))), "index": 1}
    return {name: getattr(obj, name) for name in field_names(cls)}


def values(obj):
    """What an object yields: its components, an iterator's remaining ones, a transform's fields."""
    return fields(obj) if type(obj) in TRANSFORMS else list(obj)


def reconstructor(cls):
    return getattr(vk, "__pyx_unpickle_" + cls.__name__)


def tags(cls):
    """The three accepted layout tags: SHA-256, SHA-1 and MD5 of the sorted field names."""
    text = " ".join(sorted(field_names(cls))).encode()
    return [int(h(text).hexdigest()[:7], 16) for h in (hashlib.sha256, hashlib.sha1, hashlib.md5)]


def sample(cls):
    """An object of the class with distinct components (an iterator one step in)."""
    if cls in TRANSFORMS:
        return cls(*[(-1) ** k * (k + 0.25) for k in range(len(field_names(cls)))])
    if cls in VECTORS:
        values = [1.5, -2.25, 3.0, 0.125] if is_float(cls) else [-(2**63), 2**63 - 1, -7, 9]
        return cls(*values[: dim(cls)])
    it = iter(sample(vector_class(cls)))
    next(it)
    return it


def state(obj):
    return obj.__reduce__()[1][2]


def module_entries(excinfo):
    """The module's own traceback entries, outermost first."""
    return [(f.name, f.filename) for f in traceback.extract_tb(excinfo.tb) if f.filename == STRINGSOURCE]


def stringsource(*names):
    return [(f"vornik._vornik.{n}", STRINGSOURCE) for n in names]


# --- the pickled form ---------------------------------------------------------------------------


@pytest.mark.parametrize("cls", CLASSES, ids=lambda c: c.__name__)
def test_reduce_gives_the_reconstructor_the_class_the_tag_and_the_state(cls):
    obj = sample(cls)
    fn, (klass, tag, items) = obj.__reduce__()
    assert fn is reconstructor(cls) and klass is cls and tag == tags(cls)[0]
    # one item per field, in the order of the names; floats rounded to double
    by_name = field_values(obj)
    names = sorted(by_name)
    assert items == tuple(by_name[name] for name in names)
    assert [type(item) for item in items] == [float if is_float(cls) and n != "index" else int for n in names]


@pytest.mark.parametrize(
    "obj, tag, expected",
    [
        (Vec2(1, 2), 143129834, (1.0, 2.0)),
        (Vec4(1, 2, 3, 4), 0x5DA3DE2, (4.0, 1.0, 2.0, 3.0)),
        (Vec2i(-(2**63), 5), 143129834, (-(2**63), 5)),
        (Vec4i(1, 2, 3, 4), 0x5DA3DE2, (4, 1, 2, 3)),
        (iter(Vec3(1, 2, 3)), 0xE15DAB8, (0, 1.0, 2.0, 3.0)),
        (iter(Vec4i(1, 2, 3, 4)), 0x8E54669, (0, 4, 1, 2, 3)),
        (Transform2D(), 129829867, (0.0, 0.0, 1.0, 0.0, 0.0, 1.0)),
        (Transform2D(1, 2, 3, 4, 5, 6), 129829867, (5.0, 6.0, 1.0, 2.0, 3.0, 4.0)),
        (Transform3D(*range(1, 13)), 0x85E46DA, (10.0, 11.0, 12.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0)),
    ],
)
def test_reduce_value(obj, tag, expected):
    cls = type(obj)
    assert obj.__reduce__() == (reconstructor(cls), (cls, tag, expected))


def test_float_items_are_the_fields_rounded_to_double():
    third = Vec2(1, 0) / 3  # 80-bit one third
    assert state(third) == (1 / 3, 0.0)
    copied = pickle.loads(pickle.dumps(third))
    assert copied == third and (third - copied).x != 0  # the copy holds the double only
    assert (copied - Vec2(1 / 3, 0)).x == 0


@pytest.mark.parametrize("cls", TRANSFORMS, ids=lambda c: c.__name__)
def test_a_transform_loads_with_its_fields_rounded_to_double(cls):
    d = dim(cls)
    vec = Vec2 if d == 2 else Vec3
    units = [vec(*[float(i == k) for i in range(d)]) for k in range(d)]
    third = cls(units[0] / 3, *units[1:], vec())  # the x column holds an 80-bit one third
    assert state(third)[d] == 1 / 3  # after the origin
    copied = pickle.loads(pickle.dumps(third))
    # Transforms compare exactly: the copy differs, and prints the same.
    assert copied != third and repr(copied) == repr(third)
    assert copied == cls(vec(1 / 3, *[0] * (d - 1)), *units[1:], vec())


@pytest.mark.parametrize("cls", CLASSES, ids=lambda c: c.__name__)
def test_the_layout_tags_are_digests_of_the_field_names(cls):
    fn = reconstructor(cls)
    good = state(sample(cls))
    for tag in tags(cls):
        assert state(fn(cls, tag, good)) == good
    with pytest.raises(pickle.PickleError):
        fn(cls, tags(cls)[0] + 1, good)


# --- round trips --------------------------------------------------------------------------------


@pytest.mark.parametrize("cls", CLASSES, ids=lambda c: c.__name__)
@pytest.mark.parametrize("how", [*(f"protocol {p}" for p in PROTOCOLS), "copy", "deepcopy"])
def test_round_trip(cls, how):
    obj = sample(cls)
    if how == "copy":
        again = copy.copy(obj)
    elif how == "deepcopy":
        again = copy.deepcopy(obj)
    else:
        again = pickle.loads(pickle.dumps(obj, int(how.split()[1])))
    assert type(again) is cls and again is not obj
    assert state(again) == state(obj)
    assert values(again) == values(obj)


def test_deepcopy_keeps_shared_objects_shared():
    v = Vec3(1, 2, 3)
    a, b = copy.deepcopy([v, v])
    assert a is b and a == v and a is not v


@pytest.mark.parametrize("cls", ITERATORS, ids=lambda c: c.__name__)
def test_an_iterator_restored_mid_way_continues(cls):
    it = iter(sample(vector_class(cls)))
    first = next(it)
    restored = pickle.loads(pickle.dumps(it))
    assert state(restored)[0] == 1
    assert [first, *restored] == list(sample(vector_class(cls)))


@pytest.mark.parametrize("cls", ITERATORS, ids=lambda c: c.__name__)
def test_an_iterator_stepped_far_past_its_end_stays_at_the_end(cls):
    it = iter(sample(vector_class(cls)))
    for _ in range(70_000):
        next(it, None)
    assert state(it)[0] == dim(cls)
    for copied in (pickle.loads(pickle.dumps(it)), copy.copy(it)):
        assert state(copied)[0] == dim(cls)
        assert next(copied, "end") == "end" and list(copied) == []


@pytest.mark.parametrize("position", [-32768, -1, 4, 5, 32767])
def test_a_position_outside_the_components_is_the_end(position):
    it = vk.__pyx_unpickle__Vec4iterator(vk._Vec4iterator, tags(vk._Vec4iterator)[0], (position, 1, 2, 3, 4))
    assert list(it) == []
    assert state(it)[0] == position


# --- reconstructors -----------------------------------------------------------------------------


def test_reconstructors_are_module_functions_in_class_order():
    names = [n for n in vars(vk) if n.startswith("__pyx_unpickle_")]
    assert names == ["__pyx_unpickle_" + cls.__name__ for cls in CLASSES]
    for name in names:
        fn = getattr(vk, name)
        assert type(fn) is type(len) and fn.__self__ is None
        assert (fn.__module__, fn.__name__, fn.__qualname__, fn.__doc__) == ("vornik._vornik", name, name, None)


@pytest.mark.parametrize("cls", CLASSES, ids=lambda c: c.__name__)
def test_pickling_names_in_the_class_dict(cls):
    pickling = {"__reduce__", "__setstate__", "__reduce_ex__", "__getstate__", "__copy__", "__deepcopy__"}
    assert pickling & set(vars(cls)) == {"__reduce__", "__setstate__"}
    assert cls.__reduce__.__doc__ is None and cls.__setstate__.__doc__ is None


@pytest.mark.parametrize("cls", CLASSES, ids=lambda c: c.__name__)
def test_none_state_gives_the_zero_object(cls):
    obj = reconstructor(cls)(cls, tags(cls)[0], None)
    assert type(obj) is cls
    assert set(state(obj)) == {0}  # a transform's zero matrix, not the identity


@pytest.mark.parametrize(
    "args, kwargs",
    [
        ((Vec2, 0x887FCEA, (1, 2)), {}),
        ((), {"__pyx_state": (1, 2), "__pyx_checksum": 0x887FCEA, "__pyx_type": Vec2}),
        ((Vec2,), {"__pyx_state": (1, 2), "__pyx_checksum": 0x887FCEA}),
        ((Vec2, 0x73DEC59, (1, 2)), {}),  # SHA-1 tag
        ((Vec2, 0xC8D1AE9, (1, 2)), {}),  # MD5 tag
        ((Vec2, 143129834.7, (1, 2)), {}),  # truncated to the written tag
        ((Vec2, 0x887FCEA, (1, 2, "extra", None)), {}),  # items past the fields are not examined
    ],
)
def test_reconstructor_accepts(args, kwargs):
    assert vk.__pyx_unpickle_Vec2(*args, **kwargs) == Vec2(1, 2)


def test_integer_items_convert_like_components():
    assert vk.__pyx_unpickle_Vec2i(Vec2i, 0x887FCEA, (1.9, -1.9)) == Vec2i(1, -1)
    assert list(vk.__pyx_unpickle__Vec2iterator(vk._Vec2iterator, 0x11CEF95, (True, 1, 2))) == [2.0]
    assert list(vk.__pyx_unpickle__Vec2iterator(vk._Vec2iterator, 0x11CEF95, (1.9, 1, 2))) == [2.0]


MISMATCH = "Incompatible checksums (0x{} vs (0x887fcea, 0x73dec59, 0xc8d1ae9) = (x, y))"


@pytest.mark.parametrize(
    "args, kwargs, exc, message",
    [
        ((Vec2, 0x887FCEA), {}, TypeError, "__pyx_unpickle_Vec2() takes exactly 3 positional arguments (2 given)"),
        ((Vec2, 1, 2, 3), {}, TypeError, "__pyx_unpickle_Vec2() takes exactly 3 positional arguments (4 given)"),
        ((), {"__pyx_type": Vec2, "__pyx_state": ()}, TypeError,
         "__pyx_unpickle_Vec2() takes exactly 3 positional arguments (1 given)"),
        ((), {"__pyx_type": Vec2, "__pyx_state": (), "bogus": 1}, TypeError,  # missing before leftover
         "__pyx_unpickle_Vec2() takes exactly 3 positional arguments (1 given)"),
        ((Vec2, 0x887FCEA, ()), {"state": 1}, TypeError,
         "__pyx_unpickle_Vec2() got an unexpected keyword argument 'state'"),
        ((Vec2, 0x887FCEA, ()), {"__pyx_type": Vec2}, TypeError,
         "__pyx_unpickle_Vec2() got multiple values for keyword argument '__pyx_type'"),
        ((Vec2, "0x887fcea", ()), {}, TypeError, "an integer is required"),
        ((Vec2, 2**64, ()), {}, OverflowError, "Python int too large to convert to C long"),
        ((Vec2, 0, (1, 2)), {}, pickle.PickleError, MISMATCH.format("0")),
        ((Vec2, -31, (1, 2)), {}, pickle.PickleError, MISMATCH.format("-1f")),
        ((Vec3, 0, (1, 2)), {}, pickle.PickleError, MISMATCH.format("0")),  # the tag is tested first
        ((Vec2, 0x887FCEA, [1, 2]), {}, TypeError, "Expected tuple, got list"),
        ((Vec2, 0x887FCEA, namedtuple("P", "x y")(1, 2)), {}, TypeError, "Expected tuple, got P"),
    ],
)
def test_reconstructor_refuses(args, kwargs, exc, message, entries):
    with pytest.raises(exc) as e:
        vk.__pyx_unpickle_Vec2(*args, **kwargs)
    assert str(e.value) == message and type(e.value) is exc
    assert entries(e) == stringsource("__pyx_unpickle_Vec2")


# Refused tags of each class: one far from every accepted tag, and, for each
# accepted tag, values of the signed 64-bit range equal to it in their low 32
# bits, which only a comparison of all 64 bits tells from it.
REFUSED = [
    pytest.param(cls, refused, id=f"{cls.__name__}-{hex(refused)}")
    for cls in CLASSES
    for refused in [0xABC, *(tag + offset for tag in tags(cls) for offset in (2**32, -(2**32), 2**62))]
]


@pytest.mark.parametrize("cls, refused", REFUSED)
def test_a_refused_tag_names_the_accepted_tags_and_the_fields(cls, refused, entries):
    accepted = ", ".join(f"0x{tag:07x}" for tag in tags(cls))
    names = ", ".join(sorted(field_names(cls)))
    with pytest.raises(pickle.PickleError) as e:
        reconstructor(cls)(cls, refused, state(sample(cls)))
    assert str(e.value) == f"Incompatible checksums (0x%x vs ({accepted}) = ({names}))" % refused
    assert entries(e) == stringsource(reconstructor(cls).__name__)


@pytest.mark.parametrize("pyx_type", [Vec3, Vec2i, vk._Vec2iterator, int, "Vec2", None])
def test_a_wrong_class_gets_the_interpreters_error_from_new(pyx_type, entries):
    with pytest.raises(TypeError) as e:
        vk.__pyx_unpickle_Vec2(pyx_type, 0x887FCEA, (1, 2))
    with pytest.raises(TypeError) as direct:
        Vec2.__new__(pyx_type)
    assert str(e.value) == str(direct.value)
    assert entries(e) == stringsource("__pyx_unpickle_Vec2")


@pytest.mark.parametrize(
    "cls, items, exc, message",
    [
        (Vec2, (3, "a"), TypeError, "must be real number, not str"),
        (Vec2i, (3, "a"), TypeError, "an integer is required"),
        (Vec2i, (3, 2**63), OverflowError, "Python int too large to convert to C long"),
        (vk._Vec2iterator, (32768, 1, 2), OverflowError, "value too large to convert to short"),
        (vk._Vec2iterator, (-32769, 1, 2), OverflowError, "value too large to convert to short"),
        (vk._Vec2iterator, (2**64, 1, 2), OverflowError, "Python int too large to convert to C long"),
        (vk._Vec2iterator, (0, 1), IndexError, "tuple index out of range"),
        (Vec2, (), IndexError, "tuple index out of range"),
        (Transform3D, (0,) * 11 + ("a",), TypeError, "must be real number, not str"),
        (Transform2D, (0,) * 5, IndexError, "tuple index out of range"),
    ],
)
def test_a_failing_item_names_the_set_state_routine_first(cls, items, exc, message, entries):
    name = "__pyx_unpickle_" + cls.__name__
    with pytest.raises(exc) as e:
        reconstructor(cls)(cls, tags(cls)[0], items)
    assert str(e.value) == message
    assert entries(e) == stringsource(name, name + "__set_state")


def test_pickle_error_is_imported_at_the_refusal(monkeypatch, entries):
    class Replaced(Exception):
        pass

    monkeypatch.setattr(pickle, "PickleError", Replaced)
    with pytest.raises(Replaced):
        vk.__pyx_unpickle_Vec2(Vec2, 0, ())
    monkeypatch.delattr(pickle, "PickleError")
    with pytest.raises(ImportError, match="^cannot import name PickleError$") as e:
        vk.__pyx_unpickle_Vec2(Vec2, 0, ())
    assert entries(e)[0] == stringsource("__pyx_unpickle_Vec2")[0]


# --- __reduce__ ---------------------------------------------------------------------------------


@pytest.mark.parametrize(
    "call, message",
    [
        (lambda v: v.__reduce__(2), "__reduce__() takes exactly 0 positional arguments (1 given)"),
        (lambda v: v.__reduce__(protocol=2), "__reduce__() got an unexpected keyword argument 'protocol'"),
    ],
)
def test_reduce_takes_no_arguments(call, message):
    with pytest.raises(TypeError) as e:
        call(Vec2())
    assert str(e.value) == message
    assert module_entries(e) == []


@pytest.mark.parametrize("cls", [Vec2, vk._Vec3iiterator, Transform3D], ids=lambda c: c.__name__)
def test_reduce_looks_the_reconstructor_up_at_every_call(cls, monkeypatch):
    name = "__pyx_unpickle_" + cls.__name__
    obj = sample(cls)
    monkeypatch.setattr(vk, name, len)
    assert obj.__reduce__()[0] is len
    monkeypatch.delattr(vk, name)
    for use in (lambda o: o.__reduce__(), pickle.dumps, copy.copy, copy.deepcopy):
        with pytest.raises(NameError, match=f"^name '{name}' is not defined$") as e:
            use(obj)
    assert module_entries(e) == stringsource(f"{cls.__name__}.__reduce__")
    monkeypatch.setattr(builtins, name, max, raising=False)
    assert obj.__reduce__()[0] is max


# --- __setstate__ -------------------------------------------------------------------------------


def test_setstate_assigns_the_fields():
    v = Vec2()
    assert v.__setstate__((3, 4)) is None and v == Vec2(3, 4)
    assert v.__setstate__(__pyx_state=(5, 6, 7)) is None and v == Vec2(5, 6)
    it = iter(Vec3i())
    it.__setstate__((1, 7, 8, 9))
    assert list(it) == [8, 9]
    t = Transform2D()
    assert t.__setstate__((5, 6, 1, 2, 3, 4)) is None  # the origin first
    assert t == Transform2D(1, 2, 3, 4, 5, 6)


@pytest.mark.parametrize(
    "args, kwargs, exc, message, changed, routine",
    [
        (([3, 4],), {}, TypeError, "Expected tuple, got list", False, False),
        ((None,), {}, TypeError, "'NoneType' object is not subscriptable", False, True),
        (((3, "a"),), {}, TypeError, "must be real number, not str", True, True),
        (((3,),), {}, IndexError, "tuple index out of range", False, True),
        ((), {}, TypeError, "__setstate__() takes exactly 1 positional argument (0 given)", False, False),
        (((3, 4), 1), {}, TypeError, "__setstate__() takes exactly 1 positional argument (2 given)", False, False),
        ((), {"state": (3, 4)}, TypeError, "__setstate__() takes exactly 1 positional argument (0 given)", False,
         False),
        (((3, 4),), {"__pyx_state": (3, 4)}, TypeError,
         "__setstate__() got multiple values for keyword argument '__pyx_state'", False, False),
        (((3, 4),), {"state": 1}, TypeError, "__setstate__() got an unexpected keyword argument 'state'", False,
         False),
    ],
)
def test_setstate_refuses(args, kwargs, exc, message, changed, routine, entries):
    v = Vec2(1, 2)
    with pytest.raises(exc) as e:
        v.__setstate__(*args, **kwargs)
    assert str(e.value) == message
    assert v == (Vec2(3, 2) if changed else Vec2(1, 2))
    expected = stringsource("Vec2.__setstate__")
    if routine:
        expected += stringsource("__pyx_unpickle_Vec2__set_state")
    assert entries(e) == expected


# --- random objects of every class --------------------------------------------------------------

INT64 = st.integers(-(2**63), 2**63 - 1)
DIVISORS = st.sampled_from([1, 3, 7, 1e-300])  # 80-bit values beyond double precision


@st.composite
def objects(draw):
    cls = draw(st.sampled_from(CLASSES))
    n = dim(cls)
    if cls in TRANSFORMS:
        vec = Vec2 if n == 2 else Vec3
        columns = [vec(*draw(st.lists(st.floats(), min_size=n, max_size=n))) / draw(DIVISORS) for _ in range(n + 1)]
        return cls(*columns)
    if is_float(cls):
        values = draw(st.lists(st.floats(), min_size=n, max_size=n))
        vector = vector_class(cls)(*values) / draw(DIVISORS)
    else:
        vector = vector_class(cls)(*draw(st.lists(INT64, min_size=n, max_size=n)))
    if cls in VECTORS:
        return vector
    it = iter(vector)
    for _ in range(draw(st.integers(0, n + 1))):
        next(it, None)
    return it


@settings(checked, max_examples=300)
@given(objects(), st.sampled_from([*PROTOCOLS, "deepcopy"]))
def test_random_objects_round_trip(obj, how):
    again = copy.deepcopy(obj) if how == "deepcopy" else pickle.loads(pickle.dumps(obj, how))
    assert type(again) is type(obj)
    assert same_values(state(again), state(obj))
    assert same_values(values(again), values(obj))
