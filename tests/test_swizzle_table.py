"""The swizzle properties of the vector classes as entries of their property
tables: which names exist, in which order, which are writable, and what the
interpreter does with the names that are not there."""

import types

import pytest

import swizzle_rule as rule
from vornik import Vec2, Vec2i, Vec3, Vec3i, Vec4, Vec4i

CLASSES = rule.CLASSES


def properties(cls):
    """The class's property table, in table order."""
    return [name for name, attr in vars(cls).items() if isinstance(attr, types.GetSetDescriptorType)]


def ids(value):
    return value.__name__ if isinstance(value, type) else None


@pytest.mark.parametrize(
    "cls, table_size, measures",
    [
        (Vec2, 313, ["length", "length_sqr", "normalized"]),
        (Vec3, 753, ["length", "length_sqr", "normalized"]),
        (Vec4, 1527, ["length", "length_sqr", "normalized"]),
        (Vec2i, 312, ["length", "length_sqr"]),
        (Vec3i, 752, ["length", "length_sqr"]),
        (Vec4i, 1526, ["length", "length_sqr"]),
    ],
    ids=ids,
)
def test_property_table_order_and_size(cls, table_size, measures):
    table = properties(cls)
    assert len(table) == table_size
    assert table == measures + rule.names(cls) + list(rule.components(cls))


@pytest.mark.parametrize(
    "cls, by_length, permutations",
    [
        (Vec2, [12, 56, 240], 2),
        (Vec3, [21, 117, 609], 6),
        (Vec4, [32, 208, 1280], 24),
    ],
    ids=ids,
)
def test_the_rule_gives_the_counts(cls, by_length, permutations):
    names = rule.names(cls)
    assert [sum(len(n) == length for n in names) for length in (2, 3, 4)] == by_length
    assert len(rule.writable(cls)) == permutations


def test_the_rule_gives_the_order():
    assert rule.names(Vec2)[:13] == ["xx", "xy", "xo", "xl", "yx", "yy", "yo", "yl", "ox", "oy", "lx", "ly", "xxx"]
    assert rule.names(Vec2)[-4:] == ["llox", "lloy", "lllx", "llly"]
    assert rule.names(Vec3)[:21] == "xx xy xz xo xl yx yy yz yo yl zx zy zz zo zl ox oy oz lx ly lz".split()
    three = [n for n in rule.names(Vec3) if len(n) == 3]
    for before, after in [("ooz", "olx"), ("olz", "lxx"), ("loz", "llx")]:
        assert three.index(after) == three.index(before) + 1
    assert three[-1] == "llz"
    three = [n for n in rule.names(Vec4) if len(n) == 3]
    assert three[three.index("oxx") - 2 : three.index("oxx")] == ["wlo", "wll"]
    # The writable entries of Vec4 by their index in the whole table.
    table = properties(Vec4)
    assert [table.index(n) for n in rule.writable(Vec4)] == [
        294, 299, 324, 334, 359, 364, 474, 479, 534, 549, 569, 579,
        684, 694, 714, 729, 784, 789, 899, 904, 929, 939, 964, 969,
    ]  # fmt: skip
    assert [properties(Vec3).index(n) for n in rule.writable(Vec3)] == [31, 35, 51, 59, 75, 79]


@pytest.mark.parametrize("cls", CLASSES, ids=ids)
def test_exactly_the_permutations_are_writable(cls):
    value = cls(*range(1, 1 + rule.DIM[cls]))
    for name in rule.names(cls):
        v = cls()
        if rule.is_writable(cls, name):
            setattr(v, name, value)
            assert v != cls()
            continue
        message = f"^attribute '{name}' of 'vornik._vornik.{cls.__name__}' objects is not writable$"
        with pytest.raises(AttributeError, match=message):
            setattr(v, name, value)
        with pytest.raises(AttributeError, match=message):
            delattr(v, name)
        assert v == cls()


@pytest.mark.parametrize("cls", CLASSES, ids=ids)
def test_swizzles_have_no_docstring(cls):
    for name in rule.names(cls):
        assert cls.__dict__[name].__doc__ is None
    assert cls.__dict__["length"].__doc__ == "The (Euclidean) length of this vector."


@pytest.mark.parametrize(
    "cls, name",
    [(Vec2, "xz"), (Vec2, "zw"), (Vec2, "xyz"), (Vec2i, "wx"), (Vec3, "xw"), (Vec3i, "wx")]
    + [(cls, name) for cls in (Vec4, Vec4i) for name in ("oo", "ol", "lo", "ll", "lll", "oooo", "xyzwx", "XY", "Xy")]
    + [(Vec2, "x" * 5), (Vec3, "o"), (Vec3, "l")],
)
def test_names_outside_the_rule_are_missing(cls, name):
    v = cls()
    assert not hasattr(v, name)
    with pytest.raises(AttributeError, match=f"^'vornik._vornik.{cls.__name__}' object has no attribute '{name}'$"):
        getattr(v, name)
    with pytest.raises(AttributeError):
        setattr(v, name, v)


def test_a_swizzle_on_the_class_is_its_descriptor():
    assert isinstance(Vec3.zyx, types.GetSetDescriptorType)
    assert Vec3.zyx.__name__ == "zyx" and Vec3.zyx.__objclass__ is Vec3
    # Each class has descriptors of its own.
    assert Vec3.__dict__["xy"] is not Vec3i.__dict__["xy"]
