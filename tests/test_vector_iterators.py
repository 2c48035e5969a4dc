"""Iteration over vectors and the iterator classes."""

import operator
import sys
import weakref

import pytest

from entries import entries
from vornik import (
    Vec2,
    Vec2i,
    Vec3,
    Vec3i,
    Vec4,
    Vec4i,
    _vornik,
)

FLOAT_CLASSES = (Vec2, Vec3, Vec4)
INT_CLASSES = (Vec2i, Vec3i, Vec4i)
ALL_CLASSES = FLOAT_CLASSES + INT_CLASSES


def iterator_class(cls):
    return getattr(_vornik, f"_{cls.__name__}iterator")


def make(cls):
    return cls(*(1, 2, 3, 4)[: len(cls())])


def expected_items(cls):
    kind = float if cls in FLOAT_CLASSES else int
    return [kind(c) for c in (1, 2, 3, 4)[: len(cls())]]


# ---------------------------------------------------------------------------
# Iterating a vector


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_iteration_yields_the_components_in_order(cls):
    v = make(cls)
    items = list(v)
    assert items == expected_items(cls)
    assert [type(c) for c in items] == [type(c) for c in expected_items(cls)]
    assert [c for c in v] == items
    assert tuple(v) == tuple(items)


def test_unpacking_and_membership_go_through_iteration():
    x, y = Vec2(1, 2)
    assert (x, y) == (1.0, 2.0)
    a, b, c, d = Vec4i(5, 6, 7, 8)
    assert (a, b, c, d) == (5, 6, 7, 8)
    with pytest.raises(ValueError):
        x, y, z = Vec2(1, 2)
    with pytest.raises(ValueError):
        (x,) = Vec2(1, 2)
    assert 2.0 in Vec2(1, 2)
    assert 2 in Vec2(1, 2)
    assert 3 not in Vec2i(1, 2)
    assert float("nan") not in Vec2(float("nan"), 0)


def test_float_components_come_out_rounded_to_double():
    assert list(Vec2(1, 0) + Vec2(1e-17, 0)) == [1.0, 0.0]
    assert list(Vec2(1e300, 0) * 1e300) == [float("inf"), 0.0]
    assert list(Vec2i(-(2**63), 2**63 - 1)) == [-(2**63), 2**63 - 1]


def test_the_iterator_copies_the_components_once():
    v = Vec2(1, 2)
    it = iter(v)
    v.x = 9
    v[1] = 8
    assert next(it) == 1.0
    assert next(it) == 2.0
    assert list(v) == [9.0, 8.0]


def test_the_iterator_keeps_no_reference_to_the_vector():
    v = Vec3i(1, 2, 3)
    before = sys.getrefcount(v)
    it = iter(v)
    assert sys.getrefcount(v) == before
    del v
    assert list(it) == [1, 2, 3]


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_iter_docstring(cls):
    assert cls.__iter__.__doc__ == (
        "Create an iterator that yields all the elements of the vector in sequence.\n\n"
        "        This creates a copy of all the elements of this vector,\n"
        "        so modifying the vector won't affect already created iterators.\n"
        "        "
    )


# ---------------------------------------------------------------------------
# The iterator classes


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_iterator_class(cls):
    it_cls = iterator_class(cls)
    it = iter(make(cls))
    assert type(it) is it_cls
    assert it_cls.__module__ == "vornik._vornik"
    assert it_cls.__doc__ == f"Internal iterator class for {cls.__name__}."
    assert repr(it).startswith(f"<vornik._vornik._{cls.__name__}iterator object at 0x")
    with pytest.raises(AttributeError):
        it.index
    with pytest.raises(AttributeError):
        it.other = 1
    with pytest.raises(TypeError):
        weakref.ref(it)


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_iterators_hash_and_compare_by_identity(cls):
    v = make(cls)
    a, b = iter(v), iter(v)
    assert a == a and a != b and not (a == b)
    assert iter(v) != iter(v)
    assert hash(a) == object.__hash__(a)
    assert hash(a) != hash(b)


@pytest.mark.parametrize("cls", ALL_CLASSES)
@pytest.mark.parametrize("args, kwargs", [((), {}), ((1, 2), {}), ((Vec2(5, 6),), {"x": 3})])
def test_calling_the_iterator_class_gives_a_zero_iterator(cls, args, kwargs):
    it = iterator_class(cls)(*args, **kwargs)
    zero = 0.0 if cls in FLOAT_CLASSES else 0
    assert [getattr(it, name) for name in "xyzw"[: len(cls())]] == [zero] * len(cls())
    items = list(it)
    assert items == [zero] * len(cls())
    assert type(items[0]) is type(zero)


@pytest.mark.parametrize("cls", [Vec2, Vec4i])
def test_new_and_init_of_an_iterator_ignore_their_arguments(cls):
    it_cls = iterator_class(cls)
    zero = 0.0 if cls in FLOAT_CLASSES else 0
    assert list(it_cls.__new__(it_cls, 1, 2, x=3)) == [zero] * len(cls())
    it = iter(make(cls))
    next(it)
    assert it.__init__(9, 9, x=9) is None
    assert list(it) == expected_items(cls)[1:]


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_iter_of_an_iterator_is_itself(cls):
    it = iter(make(cls))
    assert iter(it) is it
    assert it.__iter__() is it


# ---------------------------------------------------------------------------
# Stepping and the end


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_next_slot_and_next_method_step_alike(cls):
    it = iter(make(cls))
    items = []
    for k in range(len(cls())):
        items.append(it.__next__() if k % 2 else next(it))
    assert items == expected_items(cls)


# More steps than a 16-bit position has values: a position that went on
# counting past the end would come round to the components again.
PAST_THE_WRAP = 2**16 + 8


def method_steps(it, count):
    """What `count` calls of it.__next__() give, leaving out the StopIterations."""
    items = []
    for _ in range(count):
        try:
            items.append(it.__next__())
        except StopIteration:
            pass
    return items


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_an_exhausted_iterator_stays_at_its_end(cls):
    it = iter(make(cls))
    assert list(it) == expected_items(cls)
    for _ in range(3):
        with pytest.raises(StopIteration) as e:
            next(it)
        assert e.value.args == ()
        with pytest.raises(StopIteration) as e:
            it.__next__()
        assert e.value.args == ()
        assert next(it, None) is None
        assert list(it) == []
    assert [next(it, None) for _ in range(PAST_THE_WRAP)] == [None] * PAST_THE_WRAP
    assert method_steps(it, PAST_THE_WRAP) == []
    assert list(it) == []


def test_next_method_stands_beside_the_slot():
    it = iter(Vec2(1, 2))
    method = type(it).__dict__["__next__"]
    assert type(method).__name__ == "method_descriptor"
    assert method.__doc__ is None


# ---------------------------------------------------------------------------
# __length_hint__


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_length_hint_is_always_the_dimension(cls):
    n = len(cls())
    it = iter(make(cls))
    for _ in range(n):
        assert it.__length_hint__() == n
        assert operator.length_hint(it) == n
        next(it)
    assert it.__length_hint__() == n
    assert operator.length_hint(it) == n
    assert iterator_class(cls)().__length_hint__() == n


@pytest.mark.parametrize(
    "args, kwargs, message",
    [
        ((1,), {}, "__length_hint__() takes exactly 0 positional arguments (1 given)"),
        ((1, 2), {}, "__length_hint__() takes exactly 0 positional arguments (2 given)"),
        ((1,), {"a": 1}, "__length_hint__() takes exactly 0 positional arguments (1 given)"),
        ((), {"a": 1}, "__length_hint__() got an unexpected keyword argument 'a'"),
        ((), {"b": 1, "a": 2}, "__length_hint__() got an unexpected keyword argument 'b'"),
    ],
)
@pytest.mark.parametrize("cls", [Vec2, Vec4i])
def test_length_hint_takes_no_arguments(cls, args, kwargs, message):
    with pytest.raises(TypeError) as e:
        iter(cls()).__length_hint__(*args, **kwargs)
    assert str(e.value) == message
    assert entries(e.value) == []


# ---------------------------------------------------------------------------
# Component properties of an iterator


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_iterator_components_are_readable(cls):
    it = iter(make(cls))
    names = "xyzw"[: len(cls())]
    values = [getattr(it, name) for name in names]
    assert values == expected_items(cls)
    assert [type(c) for c in values] == [type(c) for c in expected_items(cls)]
    list(it)
    assert [getattr(it, name) for name in names] == values
    for name in "xyzw"[len(cls()) :]:
        assert not hasattr(it, name)


def test_iterator_float_component_is_read_rounded_to_double():
    assert iter(Vec2(1, 0) + Vec2(1e-17, 0)).x == 1.0


def test_writing_a_component_not_yet_yielded_changes_what_is_yielded():
    it = iter(Vec2(1, 2))
    it.y = 7
    assert list(it) == [1.0, 7.0]
    it = iter(Vec4(1, 2, 3, 4))
    assert next(it) == 1.0
    it.x = 10  # already yielded
    it.w = 40
    assert list(it) == [2.0, 3.0, 40.0]
    assert it.x == 10.0
    it = iter(Vec2i(1, 2))
    it.x = 5.9
    assert next(it) == 5


@pytest.mark.parametrize(
    "cls, value, expected",
    [
        (Vec3, 5, 5.0),
        (Vec3, True, 1.0),
        (Vec3, -0.0, -0.0),
        (Vec3, -1, -1.0),
        (Vec3i, -1, -1),
        (Vec3, 2**63 + 1, 2.0**63),
        (Vec3i, 7.9, 7),
        (Vec3i, -7.9, -7),
        (Vec3i, True, 1),
        (Vec3i, 2**63 - 1, 2**63 - 1),
        (Vec3i, -(2**63), -(2**63)),
    ],
)
def test_iterator_component_conversion(cls, value, expected):
    it = iter(make(cls))
    it.z = value
    assert it.z == expected
    assert type(it.z) is type(expected)
    assert str(list(it)[2]) == str(expected)


@pytest.mark.parametrize(
    "cls, value, exc, message",
    [
        (Vec2, "a", TypeError, "must be real number, not str"),
        (Vec2, None, TypeError, "must be real number, not NoneType"),
        (Vec2, 10**400, OverflowError, "int too large to convert to float"),
        (Vec2i, "a", TypeError, "an integer is required"),
        (Vec2i, None, TypeError, "an integer is required"),
        (Vec2i, 2**63, OverflowError, None),
        (Vec2i, float("inf"), OverflowError, "cannot convert float infinity to integer"),
    ],
)
def test_iterator_component_conversion_errors(cls, value, exc, message):
    it = iter(make(cls))
    with pytest.raises(exc) as e:
        it.y = value
    assert type(e.value) is exc
    if message is not None:
        assert str(e.value) == message
    assert entries(e.value) == [f"vornik._vornik._{cls.__name__}iterator.y.__set__"]
    assert list(it) == expected_items(cls)


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_each_component_setter_names_itself_in_the_traceback(cls):
    it = iter(make(cls))
    for name in "xyzw"[: len(cls())]:
        with pytest.raises(TypeError) as e:
            setattr(it, name, "a")
        assert entries(e.value) == [f"vornik._vornik._{cls.__name__}iterator.{name}.__set__"]


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_iterator_components_cannot_be_deleted(cls):
    it = iter(make(cls))
    for name in "xyzw"[: len(cls())]:
        with pytest.raises(NotImplementedError) as e:
            delattr(it, name)
        assert str(e.value) == "__del__"
        assert entries(e.value) == []
    assert list(it) == expected_items(cls)


# ---------------------------------------------------------------------------
# Reuse of released iterators


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_a_reused_iterator_starts_afresh(cls):
    it_cls = iterator_class(cls)
    n = len(cls())
    zeros = [0.0 if cls in FLOAT_CLASSES else 0] * n
    # Empty the freelist, then fill it with used iterators (nonzero components,
    # stopped after one step or at the end), so that the next ones are reused.
    held = [it_cls() for _ in range(8)]
    used = [iter(make(cls)) for _ in range(8)]
    for k, it in enumerate(used):
        for _ in range(n if k % 2 else 1):
            next(it)
    del it, used
    for it in [it_cls() for _ in range(4)]:
        assert [getattr(it, name) for name in "xyzw"[:n]] == zeros
        items = list(it)
        assert items == zeros and type(items[0]) is type(zeros[0])
    for _ in range(2):
        assert list(iter(cls())) == zeros
    for _ in range(2):
        assert list(iter(make(cls))) == expected_items(cls)
    del held


# Under PYTHONMALLOC=malloc (the sanitizer run) no blocks are counted.
@pytest.mark.skipif(sys.getallocatedblocks() == 0, reason="the allocator in use does not count blocks")
def test_released_iterators_are_kept_up_to_eight_and_reused_last_first(run_child):
    code, out, err = run_child(
        """
        import sys
        from vornik import Vec2, Vec3, Vec4, Vec2i, Vec3i, Vec4i, _vornik

        blocks = sys.getallocatedblocks
        before = blocks()  # so that every measurement below replaces an int of the same kind

        for cls in (Vec2, Vec3, Vec4, Vec2i, Vec3i, Vec4i):
            v = cls()
            its = [iter(v) for _ in range(10)]
            freed = [0] * 10
            for k in range(10):
                it = its.pop()
                before = blocks()
                del it
                freed[k] = before - blocks()
            taken = [0] * 10
            kept = [None] * 10
            for k in range(10):
                before = blocks()
                kept[k] = iter(v)
                taken[k] = blocks() - before
            print(freed, taken)

        # last released, first reused
        it_cls = _vornik._Vec2iterator
        a, b = iter(Vec2()), iter(Vec2())
        ida, idb = id(a), id(b)
        del a
        del b
        c = it_cls()
        d = iter(Vec2(1, 2))
        print(id(c) == idb, id(d) == ida)
        """
    )
    assert code == 0, err
    lines = out.splitlines()
    pattern = "[0, 0, 0, 0, 0, 0, 0, 0, 1, 1] [0, 0, 0, 0, 0, 0, 0, 0, 1, 1]"
    assert lines == [pattern] * 6 + ["True True"]
