"""Length, item reading, item assignment and item deletion of the vector classes."""

import ctypes
import warnings

import pytest

from entries import entries
from vornik import Vec2, Vec2i, Vec3, Vec3i, Vec4, Vec4i

FLOAT_CLASSES = (Vec2, Vec3, Vec4)
INT_CLASSES = (Vec2i, Vec3i, Vec4i)
ALL_CLASSES = FLOAT_CLASSES + INT_CLASSES


def make(cls):
    return cls(*(1, 2, 3, 4)[: len(cls())])


class IntLike:
    def __init__(self, value):
        self.value = value

    def __int__(self):
        return self.value


class IntWithOwnInt(int):
    def __int__(self):
        return 0


class FloatWithOwnFloat(float):
    def __float__(self):
        return 9.0


class IndexOnly:
    def __index__(self):
        return 0


class FloatLike:
    def __float__(self):
        return 6.5


class Logged:
    """Records the conversions made of it in a shared log."""

    def __init__(self, log, name, value):
        self.log, self.name, self.value = log, name, value

    def __int__(self):
        self.log.append(self.name)
        return int(self.value)

    def __float__(self):
        self.log.append(self.name)
        return float(self.value)


# ---------------------------------------------------------------------------
# Length


@pytest.mark.parametrize("cls, n", [(Vec2, 2), (Vec3, 3), (Vec4, 4), (Vec2i, 2), (Vec3i, 3), (Vec4i, 4)])
def test_len_is_the_dimension(cls, n):
    assert len(cls()) == n
    assert len(make(cls)) == n
    assert cls.__len__(cls()) == n


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_item_docstrings(cls):
    assert cls.__len__.__doc__ == "The number of dimensions (elements) of this vector."
    assert cls.__getitem__.__doc__ == "Get the n-th element of this vector."
    assert cls.__setitem__.__doc__ == "Set the n-th element of this vector."


# ---------------------------------------------------------------------------
# Reading


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_getitem_returns_each_component(cls):
    v = make(cls)
    items = [v[i] for i in range(len(v))]
    assert items == [1, 2, 3, 4][: len(v)]
    kind = float if cls in FLOAT_CLASSES else int
    assert all(type(c) is kind for c in items)
    assert items == [getattr(v, name) for name in "xyzw"[: len(v)]]


def test_getitem_rounds_float_components_to_double_and_keeps_ints_exact():
    assert (Vec2(1, 0) + Vec2(1e-17, 0))[0] == 1.0
    assert (Vec2(1e300, 0) * 1e300)[0] == float("inf")
    v = Vec4i(2**63 - 1, -(2**63), 0, -1)
    assert [v[0], v[1], v[3]] == [2**63 - 1, -(2**63), -1]


@pytest.mark.parametrize(
    "key, expected",
    [
        (True, 2.0),
        (False, 1.0),
        (1.9, 2.0),
        (-0.5, 1.0),
        (0.99, 1.0),
        (IntLike(1), 2.0),
        (IntLike(True), 2.0),  # __int__ may return a bool, with a warning
        (IntWithOwnInt(1), 2.0),  # an int subclass counts by its value, not its __int__
    ],
)
def test_getitem_index_conversion_through_int(key, expected):
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)
        assert Vec2(1, 2)[key] == expected


def test_getitem_truncates_before_checking_the_range():
    assert Vec3(1, 2, 3)[2.7] == 3.0
    assert Vec3i(1, 2, 3)[2.7] == 3
    with pytest.raises(KeyError) as e:
        Vec2(1, 2)[5.5]
    assert e.value.args == ("Vec2 index out of range: 5",)


def _read(v, key):
    return v[key]


def _write(v, key):
    v[key] = 1


@pytest.mark.parametrize("access, entry", [(_read, "__getitem__"), (_write, "__setitem__")])
@pytest.mark.parametrize("cls", ALL_CLASSES)
@pytest.mark.parametrize("key", [None, -1, 4, 2**31 - 1, -(2**31)])
def test_index_out_of_range_raises_key_error(access, entry, cls, key):
    v = make(cls)
    before = list(v)
    if key is None:
        key = len(v)
    with pytest.raises(KeyError) as e:
        access(v, key)
    assert type(e.value) is KeyError
    assert e.value.args == (f"{cls.__name__} index out of range: {key}",)
    assert entries(e.value) == [f"vornik._vornik.{cls.__name__}.{entry}"]
    assert list(v) == before


@pytest.mark.parametrize("access, entry", [(_read, "__getitem__"), (_write, "__setitem__")])
@pytest.mark.parametrize(
    "key, exc, message",
    [
        ("0", TypeError, "an integer is required"),
        (None, TypeError, "an integer is required"),
        (slice(0, 1), TypeError, "an integer is required"),
        (IndexOnly(), TypeError, "an integer is required"),
        (2**31, OverflowError, "value too large to convert to int"),
        (-(2**31) - 1, OverflowError, "value too large to convert to int"),
        (2**63 - 1, OverflowError, "value too large to convert to int"),
        # beyond 64 bits: the interpreter's own message
        (2**63, OverflowError, "Python int too large to convert to C long"),
        (-(2**64), OverflowError, "Python int too large to convert to C long"),
        (float("nan"), ValueError, "cannot convert float NaN to integer"),
        (float("inf"), OverflowError, "cannot convert float infinity to integer"),
        (IntLike("1"), TypeError, "__int__ returned non-int (type str)"),
        (IntLike(1.0), TypeError, "__int__ returned non-int (type float)"),
        (IntLike(2**40), OverflowError, "value too large to convert to int"),
    ],
)
def test_index_conversion_errors(access, entry, key, exc, message):
    v = Vec2(1, 2)
    with pytest.raises(exc) as e:
        access(v, key)
    assert type(e.value) is exc and e.value.args == (message,)
    assert entries(e.value) == [f"vornik._vornik.Vec2.{entry}"]
    assert v == Vec2(1, 2)


def test_exception_from_int_passes_on():
    class Broken:
        def __int__(self):
            raise ZeroDivisionError("broken")

    with pytest.raises(ZeroDivisionError, match="broken") as e:
        Vec3i()[Broken()]
    assert entries(e.value) == ["vornik._vornik.Vec3i.__getitem__"]


def test_int_subclass_returned_by_int_draws_a_deprecation_warning():
    message = (
        "__int__ returned non-int (type bool).  The ability to return an instance of a strict "
        "subclass of int is deprecated, and may be removed in a future version of Python."
    )
    with pytest.warns(DeprecationWarning) as record:
        assert Vec2(1, 2)[IntLike(True)] == 2.0
    assert [str(w.message) for w in record] == [message]
    with warnings.catch_warnings():
        warnings.simplefilter("error", DeprecationWarning)
        with pytest.raises(DeprecationWarning) as e:
            Vec2(1, 2)[IntLike(True)]
        assert str(e.value) == message
        assert entries(e.value) == ["vornik._vornik.Vec2.__getitem__"]


# ---------------------------------------------------------------------------
# The sequence protocol

_sequence_getitem = ctypes.pythonapi.PySequence_GetItem
_sequence_getitem.restype = ctypes.py_object
_sequence_getitem.argtypes = [ctypes.py_object, ctypes.c_ssize_t]


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_reversed_reads_through_the_sequence_protocol(cls):
    v = make(cls)
    expected = [4, 3, 2, 1][4 - len(v) :]
    result = list(reversed(v))
    assert result == expected
    assert type(result[0]) is type(v[0])


def test_sequence_item_counts_negative_indices_from_the_end():
    v = Vec3(1, 2, 3)
    assert _sequence_getitem(v, -1) == 3.0
    assert _sequence_getitem(v, -3) == 1.0
    assert _sequence_getitem(Vec2i(5, 6), 0) == 5
    # the subscript itself does not
    with pytest.raises(KeyError):
        v[-1]


@pytest.mark.parametrize(
    "index, exc, message",
    [
        (3, KeyError, "'Vec3 index out of range: 3'"),
        (-4, KeyError, "'Vec3 index out of range: -1'"),
        (2**40, OverflowError, "value too large to convert to int"),
    ],
)
def test_sequence_item_errors_are_those_of_the_subscript(index, exc, message):
    with pytest.raises(exc) as e:
        _sequence_getitem(Vec3(1, 2, 3), index)
    assert str(e.value) == message
    assert entries(e.value) == ["vornik._vornik.Vec3.__getitem__"]


# ---------------------------------------------------------------------------
# Writing


@pytest.mark.parametrize("cls", ALL_CLASSES)
def test_setitem_stores_each_component(cls):
    v = make(cls)
    n = len(v)
    for i in range(n):
        v[i] = 10 + i
    assert list(v) == [10 + i for i in range(n)]
    assert v == cls(*(10 + i for i in range(n)))


@pytest.mark.parametrize(
    "value, expected",
    [
        (5, 5.0),
        (-1, -1.0),
        (-1.0, -1.0),
        (-0.0, -0.0),
        (FloatWithOwnFloat(1.5), 1.5),
        (True, 1.0),
        (2**63 + 1, 2.0**63),
        (FloatLike(), 6.5),
        (IndexOnly(), 0.0),
        (float("inf"), float("inf")),
    ],
)
def test_float_setitem_converts_through_double(value, expected):
    v = Vec3(1, 2, 3)
    v[1] = value
    assert list(v) == [1.0, expected, 3.0]
    assert str(v[1]) == str(expected)


def test_float_setitem_stores_the_double_widened():
    v = Vec2(1, 2)
    v[0] = 0.1
    assert v.is_close(Vec2(0.1, 2), rel_tol=0, abs_tol=0)
    assert not v.is_close(Vec2(1, 0) / 10 + Vec2(0, 2), rel_tol=0, abs_tol=0)


@pytest.mark.parametrize(
    "value, expected",
    [
        (7.9, 7),
        (-7.9, -7),
        (-1, -1),
        (-1.5, -1),
        (True, 1),
        (2**63 - 1, 2**63 - 1),
        (-(2**63), -(2**63)),
        (IntLike(-12), -12),
    ],
)
def test_integer_setitem_converts_through_int(value, expected):
    v = Vec3i(1, 2, 3)
    v[1] = value
    assert list(v) == [1, expected, 3]


@pytest.mark.parametrize(
    "cls, value, exc, message",
    [
        (Vec2, "a", TypeError, "must be real number, not str"),
        (Vec2, None, TypeError, "must be real number, not NoneType"),
        (Vec2, 10**400, OverflowError, "int too large to convert to float"),
        (Vec4, IntLike(1), TypeError, "must be real number, not IntLike"),
        (Vec2i, "a", TypeError, "an integer is required"),
        (Vec2i, None, TypeError, "an integer is required"),
        (Vec2i, IndexOnly(), TypeError, "an integer is required"),
        (Vec2i, 2**63, OverflowError, None),
        (Vec2i, 1e19, OverflowError, None),
        (Vec4i, -(2**63) - 1, OverflowError, None),
        (Vec3i, float("nan"), ValueError, "cannot convert float NaN to integer"),
        (Vec3i, IntLike("7"), TypeError, "__int__ returned non-int (type str)"),
    ],
)
def test_setitem_value_conversion_errors(cls, value, exc, message):
    v = make(cls)
    with pytest.raises(exc) as e:
        v[1] = value
    assert type(e.value) is exc
    if message is not None:
        assert str(e.value) == message
    assert entries(e.value) == [f"vornik._vornik.{cls.__name__}.__setitem__"]
    assert v == make(cls)


@pytest.mark.parametrize("cls", [Vec2, Vec3i])
def test_setitem_converts_key_then_value_then_checks_the_range(cls):
    log = []
    v = make(cls)
    with pytest.raises(KeyError):
        v[Logged(log, "key", 7)] = Logged(log, "value", 1)
    assert log == ["key", "value"]
    # a bad value is reported before a bad index
    with pytest.raises(TypeError):
        v[7] = "a"
    with pytest.raises(KeyError):
        v[7] = 1.0
    # a bad key is reported before the value is looked at
    log.clear()
    with pytest.raises(OverflowError, match="value too large to convert to int"):
        v[2**31] = Logged(log, "value", 1)
    with pytest.raises(TypeError, match="an integer is required"):
        v["0"] = Logged(log, "value", 1)
    assert log == []
    assert v == make(cls)


# ---------------------------------------------------------------------------
# Deleting


@pytest.mark.parametrize("cls", ALL_CLASSES)
@pytest.mark.parametrize("key", [0, 99, "x", None, "converting"])
def test_item_deletion_is_refused_before_the_key_is_looked_at(cls, key):
    log = []
    if key == "converting":
        key = Logged(log, "key", 0)
    v = make(cls)
    with pytest.raises(NotImplementedError) as e:
        del v[key]
    assert e.value.args == (f"Subscript deletion not supported by vornik._vornik.{cls.__name__}",)
    assert entries(e.value) == []
    assert v == make(cls)
    assert log == []  # the key was never converted
