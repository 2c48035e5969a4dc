"""Reading swizzles: every name of every class gives a new vector of the
name's length holding the named components, bit for bit, and the constants
0 and 1; a failed allocation names the read in the traceback."""

import ctypes
import json
import math
import struct

import numpy as np
import pytest

import swizzle_rule as rule
from vornik import Vec2, Vec2i, Vec3, Vec3i, Vec4, Vec4i

CLASSES = rule.CLASSES
FLOAT = rule.FLOAT
DIM = rule.DIM

# Components that differ from each other and from the constants 0 and 1.
DISTINCT = {
    **{cls: (2.5, -3.25, 1e300, -0.125) for cls in FLOAT},
    **{cls: (-(2**63), 2**63 - 1, -7, 12) for cls in rule.INTEGER},
}


def ids(value):
    return value.__name__ if isinstance(value, type) else None


def comps(v):
    return tuple(getattr(v, c) for c in rule.components(type(v)))


# --- the stored bits of components ------------------------------------------------
# A float component is an 80-bit value in a 16-byte slot after the object
# header and the table pointer; an integer component a 64-bit slot.


def slot(v, i):
    if type(v) in FLOAT:
        return id(v) + 32 + 16 * i, 10
    return id(v) + 24 + 8 * i, 8


def bits(v):
    return tuple(ctypes.string_at(*slot(v, i)) for i in range(DIM[type(v)]))


def store_bits(v, patterns):
    for i, pattern in enumerate(patterns):
        address, size = slot(v, i)
        ctypes.memmove(address, pattern, size)


def extended(significand, exponent):
    """An 80-bit pattern: the 64-bit significand, then sign and exponent."""
    return struct.pack("<QH", significand, exponent)


ZERO = extended(0, 0)
ONE = extended(1 << 63, 0x3FFF)
PATTERNS = {
    "third": (np.longdouble(1) / 3).tobytes()[:10],
    "-0.0": extended(0, 0x8000),
    "signalling NaN": extended((1 << 63) | 1, 0xFFFF),
    "NaN payload": extended((3 << 62) | 0x1234, 0x7FFF),
    "-inf": extended(1 << 63, 0xFFFF),
    "denormal": extended(1, 0),
    "pseudo-denormal": extended((1 << 63) | 5, 0),
    "unnormal": extended(5, 0x1234),
    "largest": extended(2**64 - 1, 0x7FFE),
    "beyond double": extended(1 << 63, 0x7000),
}
PATTERN_SETS = [
    ("third", "-0.0", "signalling NaN", "NaN payload"),
    ("-inf", "denormal", "pseudo-denormal", "unnormal"),
    ("largest", "beyond double", "third", "-0.0"),
    ("-0.0",) * 4,
]


def test_bits_helper_reads_the_components():
    assert bits(Vec3(1, 0, -0.0)) == (ONE, ZERO, PATTERNS["-0.0"])
    assert bits(Vec2i(-1, 2)) == ((-1).to_bytes(8, "little", signed=True), (2).to_bytes(8, "little"))


# --- reads ---------------------------------------------------------------------


@pytest.mark.parametrize("cls", CLASSES, ids=ids)
def test_every_swizzle_reads_its_letters(cls):
    values = DISTINCT[cls][: DIM[cls]]
    v = cls(*values)
    for name in rule.names(cls):
        result = getattr(v, name)
        assert type(result) is rule.RESULT[cls][len(name)], name
        assert comps(result) == rule.expected_read(name, values), name
    assert comps(v) == values


@pytest.mark.parametrize("cls", FLOAT, ids=ids)
@pytest.mark.parametrize("patterns", PATTERN_SETS, ids="/".join)
def test_every_float_swizzle_copies_all_80_bits(cls, patterns):
    v = cls()
    stored = tuple(PATTERNS[p] for p in patterns[: DIM[cls]])
    store_bits(v, stored)
    constants = {0: ZERO, 1: ONE}
    for name in rule.names(cls):
        expected = tuple(constants.get(c, c) for c in rule.expected_read(name, stored))
        assert bits(getattr(v, name)) == expected, name
    assert bits(v) == stored


@pytest.mark.parametrize(
    "receiver, name, expected",
    [
        (Vec2(5, 6), "yl", Vec2(6, 1)),
        (Vec2(5, 6), "yxoy", Vec4(6, 5, 0, 6)),
        (Vec2(5, 6), "xy", Vec2(5, 6)),
        (Vec2(5, 6), "xyx", Vec3(5, 6, 5)),
        (Vec2(5, 6), "loxx", Vec4(1, 0, 5, 5)),
        (Vec3(1, 2, 3), "zxl", Vec3(3, 1, 1)),
        (Vec3(1, 2, 3), "zy", Vec2(3, 2)),
        (Vec3(1, 2, 3), "xyzo", Vec4(1, 2, 3, 0)),
        (Vec3(1, 2, 3), "zyx", Vec3(3, 2, 1)),
        (Vec4(1, 2, 3, 4), "xxoo", Vec4(1, 1, 0, 0)),
        (Vec4(1, 2, 3, 4), "wzx", Vec3(4, 3, 1)),
        (Vec4(1, 2, 3, 4), "oolx", Vec4(0, 0, 1, 1)),
        (Vec4(1, 2, 3, 4), "xy", Vec2(1, 2)),
        (Vec3i(1, 2, 3), "xx", Vec2i(1, 1)),
        (Vec3i(1, 2, 3), "zyx", Vec3i(3, 2, 1)),
        (Vec3i(1, 2, 3), "xol", Vec3i(1, 0, 1)),
        (Vec3i(1, 2, 3), "yzlo", Vec4i(2, 3, 1, 0)),
        (Vec3i(1, 2, 3), "oolz", Vec4i(0, 0, 1, 3)),
        (Vec2i(5, -6), "xyxy", Vec4i(5, -6, 5, -6)),
        (Vec4i(1, 2, 3, 4), "wx", Vec2i(4, 1)),
    ],
    ids=lambda value: value if isinstance(value, str) else None,
)
def test_worked_examples(receiver, name, expected):
    before = comps(receiver)
    result = getattr(receiver, name)
    assert type(result) is type(expected)
    assert comps(result) == comps(expected)
    assert comps(receiver) == before


def test_constants_are_positive_zero_and_one():
    v = Vec2(-0.0, -0.0)
    assert bits(v.xo) == (PATTERNS["-0.0"], ZERO)
    assert bits(v.oolx) == (ZERO, ZERO, ONE, PATTERNS["-0.0"])
    nan = Vec2(math.inf, math.nan)
    assert bits(nan.yx) == bits(nan)[::-1]


def test_chains_of_swizzles_keep_every_bit():
    v = Vec2()
    store_bits(v, (PATTERNS["third"], PATTERNS["beyond double"]))
    assert bits(v.xy.yx.yx) == bits(v.xy) == bits(v)
    assert bits(v.yx.xyxy.wzyx.zw) == bits(v)


@pytest.mark.parametrize("cls, name", [(Vec2, "xy"), (Vec3, "xyz"), (Vec4, "xyzw")], ids=ids)
def test_the_identity_swizzle_is_an_equal_copy(cls, name):
    v = cls(1) / 3  # components with more than double precision
    result = getattr(v, name)
    assert result is not v
    assert result == v and hash(result) == hash(v)
    assert comps(result - v) == (0.0,) * DIM[cls]
    v.x = math.nan
    result = getattr(v, name)
    assert result != v and hash(result) == hash(v)


@pytest.mark.parametrize("cls, name", [(Vec2i, "xy"), (Vec3i, "xyz"), (Vec4i, "xyzw")], ids=ids)
def test_the_integer_identity_swizzle_is_an_equal_copy(cls, name):
    v = cls(*DISTINCT[cls][: DIM[cls]])
    result = getattr(v, name)
    assert result is not v and result == v and hash(result) == hash(v)


@pytest.mark.parametrize("cls", CLASSES, ids=ids)
def test_reads_make_new_independent_vectors(cls):
    v = cls(*DISTINCT[cls][: DIM[cls]])
    first, second = v.xy, v.xy
    assert first is not second and first == second
    first.x = 5
    assert comps(v) == DISTINCT[cls][: DIM[cls]] and second.x == v.x
    v.y = 9
    assert second.y == DISTINCT[cls][1]
    assert hash(v.xy) == hash(v.xy)


@pytest.mark.parametrize("cls", CLASSES, ids=ids)
def test_results_are_complete_instances(cls):
    """Each result points at its class's typed-operation table and does what
    any other instance of its class does."""
    v = cls(*DISTINCT[cls][: DIM[cls]])
    for name in ("yx", "xyo", "lxyx"):
        result = getattr(v, name)
        plain = type(result)()
        assert ctypes.c_void_p.from_address(id(result) + 16).value == ctypes.c_void_p.from_address(id(plain) + 16).value
        assert comps(result + plain) == comps(result)
        assert repr(result).startswith(type(result).__name__ + "(")


# --- failed allocation -------------------------------------------------------------------


def test_the_rule_gives_the_source_lines():
    lines = {cls: rule.source_lines(cls) for cls in CLASSES}
    assert lines[Vec2]["xy"] == 446 and lines[Vec2]["yx"] == 476
    assert lines[Vec3]["zxl"] == 4634
    assert lines[Vec4]["xxoo"] == 14302 and lines[Vec4]["ywow"] == 17628
    assert (lines[Vec2]["llly"], lines[Vec3]["lllz"], lines[Vec4]["lllw"]) == (3440, 11288, 27004)
    assert lines[Vec3i]["xy"] == 30928 and lines[Vec3i]["zyx"] == 31618
    assert (lines[Vec2i]["llly"], lines[Vec3i]["lllz"], lines[Vec4i]["lllw"]) == (30425, 38263, 53968)


def test_failed_reads_name_the_class_swizzle_and_line(run_child):
    pytest.importorskip("_testcapi")
    code, out, err = run_child(
        """
        import json
        import _testcapi
        from vornik import Vec2, Vec3, Vec4, Vec2i, Vec3i, Vec4i

        # Empty every freelist, so that the next vector comes from the allocator.
        keep = [cls() for cls in (Vec2, Vec3, Vec4, Vec2i, Vec3i, Vec4i) for _ in range(5000)]

        def entries(exc):
            tb, out = exc.__traceback__.tb_next, []
            while tb is not None:
                code = tb.tb_frame.f_code
                out.append([code.co_name, code.co_filename, tb.tb_lineno])
                tb = tb.tb_next
            return out

        results = {}
        for cls, dim, measures in ((Vec2, 2, 3), (Vec3, 3, 3), (Vec4, 4, 3), (Vec2i, 2, 2), (Vec3i, 3, 2), (Vec4i, 4, 2)):
            v = cls(*(-5, 2, 3, 4)[:dim])
            keep.append(v)  # not released into a freelist when the next class comes
            before = list(v)
            names = [n for n, d in vars(cls).items() if type(d).__name__ == "getset_descriptor"]
            failed = {}
            for name in names[measures:-dim]:
                _testcapi.set_nomemory(0, 1)  # the next allocation fails
                try:
                    getattr(v, name)
                except MemoryError as e:
                    _testcapi.remove_mem_hooks()
                    failed[name] = entries(e)
                else:
                    _testcapi.remove_mem_hooks()
                    failed[name] = "no error"
            results[cls.__name__] = {"failed": failed, "unchanged": list(v) == before}
        print(json.dumps(results))
        """
    )
    assert code == 0, err
    results = json.loads(out)
    for cls in CLASSES:
        name_of = cls.__name__
        assert results[name_of]["unchanged"]
        lines = rule.source_lines(cls)
        expected = {
            name: [[f"vornik._vornik.{name_of}.{name}.__get__", "src/vornik/_vornik", line]]
            for name, line in lines.items()
        }
        assert results[name_of]["failed"] == expected
