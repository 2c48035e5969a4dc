"""Calling a class: its own call entry against the interpreter's generic type
call (`__new__`, then `__init__`), which `type.__call__` still takes."""

import pickle

import pytest

from entries import entries
from vornik import Transform2D, Transform3D, Vec2, Vec2i, Vec3, Vec3i, Vec4, Vec4i

VECTORS = [Vec2, Vec3, Vec4, Vec2i, Vec3i, Vec4i]
TRANSFORMS = [Transform2D, Transform3D]
CLASSES = VECTORS + TRANSFORMS
# The most arguments a class takes.
MOST = {Vec2: 2, Vec3: 3, Vec4: 4, Vec2i: 2, Vec3i: 3, Vec4i: 4, Transform2D: 6, Transform3D: 12}
OTHER_KIND = {Vec2: Vec2i, Vec3: Vec3i, Vec4: Vec4i, Vec2i: Vec2, Vec3i: Vec3, Vec4i: Vec4}
COLUMN = {Transform2D: Vec2, Transform3D: Vec3}


class Int(int):
    pass


class FloatRaises(int):
    def __float__(self):
        raise ArithmeticError("no float")


class FloatGivesStr(float):
    def __float__(self):
        return "1.5"


class IndexRaises:
    def __index__(self):
        raise LookupError("no index")


class FormatRaises:
    def __format__(self, spec):
        raise ValueError("no text")


class FormatGivesInt:
    def __format__(self, spec):
        return 7


def argument_lists(cls):
    """Positional and keyword arguments, good and bad, for every check of a constructor."""
    n = MOST[cls]
    yield (), {}
    for value in (1, -2.5, True, Int(7), 2**63, 10**400, None, "a", b"", FloatRaises(3), FloatGivesStr(2.0),
                  IndexRaises(), FormatRaises(), FormatGivesInt(), cls()):
        yield (value,), {}
        yield (1,) * (n - 1) + (value,), {}
        yield (value,) + (None,) * (n - 1), {}
    yield (1,) * n, {}
    yield (0.5,) * (n - 1) + (FloatRaises(1),), {}
    yield (1,) * (n + 1), {}
    yield (None,) * (n + 3), {}
    yield (None, "a"), {}
    yield (), {"x": 1}
    yield (1,), {"p0": 2, "q": 3}
    yield (1,) * (n + 1), {"x": 1}
    if cls in OTHER_KIND:
        # Vectors whose components a double cannot hold.
        for args in {Vec2: [(Vec2(1, 2) / 3,)],
                     Vec3: [(Vec3(1, 2, 4) / 3,), (Vec2(1, 2) / 3, 1), (1, Vec2(1, 2) / 7)],
                     Vec4: [(Vec4(1) / 3,), (Vec2(1, 2) / 3, Vec2(1) / 7), (1, Vec3(1) / 3), (0.5, Vec2(2) / 3, 1)],
                     }.get(cls, []):
            yield args, {}
        other = OTHER_KIND[cls]
        values = (1.5, -(2.0**70), float("nan"), float("inf")) if cls in (Vec2i, Vec3i, Vec4i) else (7, -(2**63))
        for value in values:
            yield (other(value),), {}
        yield (Vec2(1, 2) if cls in (Vec3, Vec4) else Vec2i(1, 2), 3) + (4,) * (n - 3), {}
        yield (1, cls()), {}
    else:
        column = COLUMN[cls]
        columns = n // column().__len__()
        yield (column(1),) * columns, {}
        yield tuple(column(k) / 3 for k in range(1, columns + 1)), {}
        yield (cls.rotating(*((Vec3(0, 0, 1),) if cls is Transform3D else ()), 0.1),), {}
        yield (column(1),) * (columns - 1) + (1,), {}
        yield (column(1),) * columns + ("a",), {}


def outcome(call):
    """What a call gives: the class and pickled value of its result with the
    result itself, or the class, arguments and extension entries of its
    exception."""
    try:
        result = call()
    except BaseException as e:
        return (type(e), e.args, entries(e)), None
    return (type(result), pickle.dumps(result, 5)), result


def exactly_equal(a, b):
    """Every component to all 80 bits: transforms and integer vectors compare
    them exactly, and two float vectors are the same exactly when their
    difference is zero in every component (a pickle keeps only doubles)."""
    if isinstance(a, (Vec2, Vec3, Vec4)):
        return all(c == 0.0 for c in a - b)
    return a == b


def new_then_init(cls, args, kwargs):
    instance = cls.__new__(cls)
    assert instance.__init__(*args, **kwargs) is None
    return instance


@pytest.mark.parametrize("cls", CLASSES)
def test_calling_a_class_does_what_the_generic_type_call_does(cls):
    for args, kwargs in argument_lists(cls):
        expected, made = outcome(lambda: type.__call__(cls, *args, **kwargs))
        for way in (lambda: cls(*args, **kwargs), lambda: new_then_init(cls, args, kwargs)):
            got, result = outcome(way)
            assert got == expected, (args, kwargs)
            if made is not None:
                assert exactly_equal(result, made), (args, kwargs)


@pytest.mark.parametrize("cls", CLASSES)
@pytest.mark.parametrize("args, kwargs, message", [
    ((), {1: 2}, "__init__() keywords must be strings"),
    ((1,), {"x": 1, 2: 3}, "__init__() got an unexpected keyword argument 'x'"),
    ((1,), {2: 3, "x": 1}, "__init__() keywords must be strings"),
])
def test_a_keyword_that_is_not_a_str_is_refused_by_the_call_itself(cls, args, kwargs, message):
    # A call of the class passes keywords to its entry as names, which the
    # interpreter refuses to make from any key that is not a str.
    with pytest.raises(TypeError) as e:
        cls(*args, **kwargs)
    assert e.value.args == ("keywords must be strings",)
    assert entries(e.value) == []
    # The generic type call, and __init__ on a live instance, hand __init__
    # the dict, which names its first key.
    for call in (lambda: type.__call__(cls, *args, **kwargs), lambda: cls().__init__(*args, **kwargs)):
        with pytest.raises(TypeError) as e:
            call()
        assert e.value.args == (message,)
        assert entries(e.value) == [f"vornik._vornik.{cls.__name__}.__init__"]


@pytest.mark.parametrize("cls", CLASSES)
def test_a_failed_call_gives_its_instance_back_to_the_freelist(cls):
    # Every failed call gives back the instance it took: the next instance is the one taken before.
    held = cls()
    address = id(held)
    del held
    for args, kwargs in ((("a",), {}), ((), {"x": 1}), ((1,) * (MOST[cls] - 1) + (FormatRaises(),), {})):
        with pytest.raises(Exception):
            cls(*args, **kwargs)
        assert id(cls()) == address
