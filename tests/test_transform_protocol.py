"""Transform protocol: repr, exact comparison, is_close, hash, len and the columns by index."""

import math

import pytest

from entries import entries
from reference import fields
from vornik import Transform2D, Transform3D, Vec2, Vec2i, Vec3

CLASSES = [Transform2D, Transform3D]
VEC = {Transform2D: Vec2, Transform3D: Vec3}
NFIELDS = {Transform2D: 6, Transform3D: 12}
DIM = {Transform2D: 2, Transform3D: 3}


def finer(cls):
    """A transform and one that differs from it only beyond double precision."""
    third = cls(*[1 / 3] * NFIELDS[cls])
    return third, third @ cls.scaling(VEC[cls](1) + 2**-60)


# --- repr ----------------------------------------------------------------------------------------------


def test_repr_of_the_identities():
    assert repr(Transform2D()) == "⎡X: (1.0, 0.0)\n⎢Y: (0.0, 1.0)\n⎣O: (0.0, 0.0)"
    assert repr(Transform3D()) == (
        "⎡X: (1.0, 0.0, 0.0)\n⎢Y: (0.0, 1.0, 0.0)\n⎢Z: (0.0, 0.0, 1.0)\n⎣O: (0.0, 0.0, 0.0)"
    )


@pytest.mark.parametrize("cls", CLASSES)
def test_repr_writes_each_field_as_a_python_float(cls):
    values = [-0.0, math.nan, math.inf, -math.inf, 0.1, 1e16, 1e-5, 2.5, -1e300, 123456789.125, 5e-324, 1 / 3]
    t = cls(*values[: NFIELDS[cls]])
    d = DIM[cls]
    text = [repr(v) for v in values[: NFIELDS[cls]]]
    rows = [", ".join(text[k * d:(k + 1) * d]) for k in range(d + 1)]
    labels = ["⎡X", "⎢Y", "⎢Z", "⎣O"] if d == 3 else ["⎡X", "⎢Y", "⎣O"]
    expected = "\n".join(f"{label}: ({row})" for label, row in zip(labels, rows))
    assert repr(t) == str(t) == t.__repr__() == expected
    # 80-bit fields are written rounded to double
    assert repr(Transform2D(*[1] * 6) @ Transform2D.scaling(Vec2(1) / 3)).startswith("⎡X: (0.3333333333333333, 0.3333333333333333)")


# --- comparison ----------------------------------------------------------------------------------------


@pytest.mark.parametrize("cls", CLASSES)
def test_equality_is_exact_on_the_80_bit_fields(cls):
    t = cls(*[k / 7 for k in range(NFIELDS[cls])])
    assert t == cls(t) and not t != cls(t)
    a, b = finer(cls)
    assert repr(a) == repr(b) and fields(a) == fields(b)
    assert a != b and not a == b
    assert ~cls() == cls()  # -0.0 equals 0.0
    nan = cls(*[1] * (NFIELDS[cls] - 1) + [math.nan])
    assert nan != nan and not nan == nan
    infinite = cls(*[math.inf] * (NFIELDS[cls] - 1) + [-math.inf])
    assert infinite == cls(infinite) and infinite != cls(*[math.inf] * NFIELDS[cls])


@pytest.mark.parametrize("other", [Vec2(1, 0), None, (1, 0), 1, Transform3D(), [Transform2D()]])
def test_other_classes_are_never_equal(other):
    t = Transform2D()
    assert (t == other) is False and (t != other) is True
    assert (other == t) is False


@pytest.mark.parametrize("cls", CLASSES)
def test_ordering_is_refused(cls):
    for op in (lambda a, b: a < b, lambda a, b: a <= b, lambda a, b: a > b, lambda a, b: a >= b):
        with pytest.raises(TypeError, match="not supported between instances"):
            op(cls(), cls())


# --- is_close ----------------------------------------------------------------------------------------------


@pytest.mark.parametrize("cls", CLASSES)
def test_is_close(cls):
    n = NFIELDS[cls]
    t = cls(*[k + 1.0 for k in range(n)])
    near = cls(*[(k + 1.0) * (1 + 4e-10) for k in range(n)])
    assert t.is_close(near) and not t.is_close(near, 1e-10)
    assert t.is_close(near, 0, 1e-8) and t.is_close(near, abs_tol=1e-8, rel_tol=0)
    assert not t.is_close(near, 0, 0) and t.is_close(cls(t), 0, 0)
    assert t.is_close(near, rel_tol=-1e-9)  # tolerances act through their absolute values
    infinite = cls(*[math.inf] * n)
    assert infinite.is_close(infinite)
    nan = cls(*[1.0] * (n - 1) + [math.nan])
    assert not nan.is_close(nan)
    a, b = finer(cls)
    assert a.is_close(b) and not a.is_close(b, 0, 0)


@pytest.mark.parametrize(
    "call, error, message, traced",
    [
        (lambda t: t.is_close(), TypeError, "is_close() takes at least 1 positional argument (0 given)", True),
        (lambda t: t.is_close(other=t), TypeError, "is_close() takes at least 1 positional argument (0 given)", True),
        (lambda t: t.is_close(t, 1, 1, 1), TypeError, "is_close() takes at most 3 positional arguments (4 given)", True),
        (lambda t: t.is_close(t, 1, rel_tol=1), TypeError,
         "is_close() got multiple values for keyword argument 'rel_tol'", True),
        (lambda t: t.is_close(t, tol=1), TypeError, "is_close() got an unexpected keyword argument 'tol'", True),
        (lambda t: t.is_close(Vec2(), "x"), TypeError, "must be real number, not str", True),  # tolerances first
        (lambda t: t.is_close(Vec2()), TypeError,
         "Argument 'other' has incorrect type (expected vornik._vornik.Transform2D, got vornik._vornik.Vec2)", False),
        (lambda t: t.is_close(None), TypeError,
         "Argument 'other' has incorrect type (expected vornik._vornik.Transform2D, got NoneType)", False),
        (lambda t: t.is_close(Transform3D()), TypeError,
         "Argument 'other' has incorrect type (expected vornik._vornik.Transform2D, got vornik._vornik.Transform3D)",
         False),
    ],
)
def test_is_close_arguments(call, error, message, traced):
    with pytest.raises(error) as e:
        call(Transform2D())
    assert str(e.value) == message
    assert entries(e.value) == (["vornik._vornik.Transform2D.is_close"] if traced else [])


# --- hash ----------------------------------------------------------------------------------------------------


def test_hash_examples():
    assert hash(Transform2D()) == 9223372036317904896
    assert hash(Transform3D()) == -9223371487099486208
    assert hash(Transform2D.__new__(Transform2D)) == 0
    # xx = 2 - 2**-63 has an all-ones significand, the other fields are zero: the XOR is -1
    all_ones = Transform2D(1, 0, 1, 0, 0, 0) @ Transform2D(2, -(2**-63), 0, 0, 0, 0)
    assert hash(all_ones) == -2


@pytest.mark.parametrize("cls", CLASSES)
def test_hash_follows_equality_on_the_80_bit_fields(cls):
    t = cls.rotating(*((Vec3(1, 2, 3),) if cls is Transform3D else ()), 0.5, VEC[cls](1))
    assert hash(t) == hash(cls(t))
    assert hash(~cls()) == hash(cls())  # -0.0 and 0.0 share their significand
    a, b = finer(cls)
    assert hash(a) != hash(b)
    assert {cls(): 1}[cls()] == 1


# --- len and the columns by index -------------------------------------------------------------------------------


@pytest.mark.parametrize("cls", CLASSES)
def test_len_and_iteration(cls):
    t = cls(*range(NFIELDS[cls]))
    d = DIM[cls]
    assert len(t) == d + 1
    columns = list(t)
    assert columns == [t[k] for k in range(d + 1)]
    assert all(type(c) is VEC[cls] for c in columns)
    assert list(reversed(t)) == columns[::-1]
    *linear, origin = t
    assert origin == t.origin and linear[0] == t.x
    assert t.y in t and VEC[cls](99) not in t


@pytest.mark.parametrize("cls", CLASSES)
def test_item_reads_are_new_vectors(cls):
    t = cls()
    column = t[0]
    assert column is not t[0]
    column += 9
    assert t[0] == cls().x


def test_item_precision():
    t2 = Transform2D(*[1] * 6) @ Transform2D.scaling(Vec2(1) / 3)
    assert t2[0] - t2.x == Vec2()  # Transform2D's columns keep full precision
    t3 = Transform3D(*[1] * 12) @ Transform3D.scaling(Vec3(1) / 3)
    third = t3.x.x
    assert (t3.x - Vec3(third, 0, 0)).x != 0  # the property keeps the 80-bit value
    assert (t3[0] - Vec3(third, 0, 0)).x == 0  # the item passes through double


class Integral:
    def __int__(self):
        return 1


class IndexOnly:
    def __index__(self):
        return 1


@pytest.mark.parametrize("cls", CLASSES)
@pytest.mark.parametrize(
    "key, column",
    [(1, 1), (True, 1), (1.9, 1), (-0.5, 0), (Integral(), 1), (2.0, 2)],
)
def test_item_keys_convert_through_int(cls, key, column):
    t = cls(*range(NFIELDS[cls]))
    assert t[key] == t[column]


@pytest.mark.parametrize(
    "key, error, args",
    [
        (3, IndexError, (3,)),
        (-1, IndexError, (-1,)),
        (3.7, IndexError, (3,)),
        (2**40, IndexError, (2**40,)),
        (2**63 - 1, IndexError, (2**63 - 1,)),
        (-(2**63), IndexError, (-(2**63),)),
        ("0", TypeError, ("an integer is required",)),
        (IndexOnly(), TypeError, ("an integer is required",)),
        (slice(0, 1), TypeError, ("an integer is required",)),
        (None, TypeError, ("an integer is required",)),
        (math.nan, ValueError, ("cannot convert float NaN to integer",)),
    ],
)
def test_item_key_errors(key, error, args):
    with pytest.raises(error) as e:
        Transform2D()[key]
    assert e.value.args == args
    assert entries(e.value) == ["vornik._vornik.Transform2D.__getitem__"]


def test_item_key_beyond_64_bits():
    with pytest.raises(OverflowError):
        Transform2D()[2**70]
    assert Transform3D()[3] == Vec3()
    with pytest.raises(IndexError) as e:
        Transform3D()[4]
    assert e.value.args == (4,)


@pytest.mark.parametrize("cls", CLASSES)
def test_item_assignment(cls):
    t = cls()
    d = len(VEC[cls]())
    third = VEC[cls](1) / 3
    for k in range(d + 1):
        t[k] = third * (k + 1)
    assert (t.x - third).x == 0 and (t.origin - third * (d + 1)).x == 0  # stored exactly
    t[True] = VEC[cls](5)
    assert t.y == VEC[cls](5)


@pytest.mark.parametrize("cls", CLASSES)
def test_failed_item_assignment_changes_nothing(cls):
    t = cls(*[k / 3 for k in range(1, NFIELDS[cls] + 1)])
    before = fields(t)
    name = cls.__name__
    vec = VEC[cls].__name__
    new = VEC[cls](9)
    for key, value, error, text, traced in (
        (5, "a", TypeError, f"Argument 'value' has incorrect type (expected vornik._vornik.{vec}, got str)", False),
        (0, Vec2i(), TypeError,
         f"Argument 'value' has incorrect type (expected vornik._vornik.{vec}, got vornik._vornik.Vec2i)", False),
        (0, None, TypeError, f"Argument 'value' has incorrect type (expected vornik._vornik.{vec}, got NoneType)",
         False),
        (5, new, IndexError, "5", True),
        (-1, new, IndexError, "-1", True),
        ("a", new, TypeError, "an integer is required", True),
        (2**70, new, OverflowError, None, True),
    ):
        with pytest.raises(error) as e:
            t[key] = value
        if text is not None:
            assert str(e.value) == text
        assert entries(e.value) == ([f"vornik._vornik.{name}.__setitem__"] if traced else [])
    with pytest.raises(NotImplementedError) as e:
        del t["not even a key"]
    assert str(e.value) == f"Subscript deletion not supported by vornik._vornik.{name}"
    assert entries(e.value) == []
    assert fields(t) == before
