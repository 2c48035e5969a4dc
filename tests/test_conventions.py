"""Shared calling, conversion and error conventions, seen through the vector classes."""

import math
import operator
from operator import methodcaller

import pytest

from vornik import _vornik
from vornik import Vec2, Vec2i, Vec3, Vec3i, Vec4, Vec4i

CLASSES = [Vec2, Vec3, Vec4, Vec2i, Vec3i, Vec4i]
SRC = "src/vornik/_vornik"


def entry(name):
    return (f"vornik._vornik.{name}", SRC)


def python_frame(function):
    return (function.__name__, __file__)


# --- the text of an argument in a dispatch message ----------------------------------------------


class Formatted:
    def __format__(self, fmt):
        assert fmt == ""
        return "FMT"

    def __str__(self):
        return "STR"

    def __repr__(self):
        return "REPR"


class Printed:
    def __str__(self):
        return "STR"

    def __repr__(self):
        return "REPR"


class FormattedStr(str):
    def __format__(self, fmt):
        return "FMT"


class FormattedFloat(float):
    def __format__(self, fmt):
        return "FMT"

    def __repr__(self):
        return "REPR"


class FormattedInt(int):
    def __format__(self, fmt):
        return "FMT"

    def __repr__(self):
        return "REPR"


class ReprInt(int):
    def __repr__(self):
        return "REPR"


# Vec2i + x names anything that is not an int; Vec2(None, x) anything that is not None.
ADD = "The 2th parameter expected Vec2i | int, got "
AFTER_NONE = "The 3th parameter expected float | int | None, got "


@pytest.mark.parametrize(
    "call, text",
    [
        # exactly a str: the text itself
        (lambda x: Vec2i(1) + x, "a"),
        (lambda x: Vec2i(1) + x, ""),
        (lambda x: Vec2i(1) + x, "it's \"quoted\"\n{0:>5}"),
        (lambda x: Vec2i(1) + x, "é⎡\x00"),
    ],
)
def test_text_of_a_str_is_the_str_itself(call, text):
    with pytest.raises(TypeError) as e:
        call(text)
    assert e.value.args[0].endswith("got " + text)


@pytest.mark.parametrize(
    "prefix, call, argument, text",
    [
        # exactly a float or an int: its repr
        (ADD, lambda x: Vec2i(1) + x, 1e16, "1e+16"),
        (ADD, lambda x: Vec2i(1) + x, -0.0, "-0.0"),
        (ADD, lambda x: Vec2i(1) + x, 1e-07, "1e-07"),
        (ADD, lambda x: Vec2i(1) + x, -math.inf, "-inf"),
        (ADD, lambda x: Vec2i(1) + x, 0.1, "0.1"),
        (AFTER_NONE, lambda x: Vec2(None, x), -(2**100), str(-(2**100))),
        (AFTER_NONE, lambda x: Vec2(None, x), 0, "0"),
        # anything else: format(x, "")
        (ADD, lambda x: Vec2i(1) + x, Formatted(), "FMT"),
        (ADD, lambda x: Vec2i(1) + x, Printed(), "STR"),
        (ADD, lambda x: Vec2i(1) + x, FormattedStr("a"), "FMT"),
        (ADD, lambda x: Vec2i(1) + x, FormattedFloat(1.5), "FMT"),
        (ADD, lambda x: Vec2i(1) + x, (1, "a"), "(1, 'a')"),
        (ADD, lambda x: Vec2i(1) + x, b"x", "b'x'"),
        (ADD, lambda x: Vec2i(1) + x, Vec2(1, 2), "Vec2(1.0, 2.0)"),
        (AFTER_NONE, lambda x: Vec2(None, x), True, "True"),
        (AFTER_NONE, lambda x: Vec2(None, x), FormattedInt(5), "FMT"),
        (AFTER_NONE, lambda x: Vec2(None, x), ReprInt(5), "REPR"),
        (AFTER_NONE, lambda x: Vec2(None, x), 2.5, "2.5"),
    ],
)
def test_text_of_other_arguments(prefix, call, argument, text):
    with pytest.raises(TypeError) as e:
        call(argument)
    assert e.value.args == (prefix + text,)


class BadFormat:
    def __format__(self, fmt):
        raise ValueError("no text")


class WrongFormat:
    def __format__(self, fmt):
        return 5


def test_failure_to_make_the_text_propagates(entries):
    with pytest.raises(ValueError) as e:
        Vec3(1) * BadFormat()
    assert e.value.args == ("no text",)
    assert entries(e) == [entry("Vec3.__mul__"), python_frame(BadFormat.__format__)]

    with pytest.raises(TypeError) as e:
        Vec2(None, WrongFormat())
    assert str(e.value) == "__format__ must return a str, not int"
    assert entries(e) == [entry("Vec2.__init__")]

    # Even the repr of an exact int can fail: it has too many digits.
    with pytest.raises(ValueError, match="^Exceeds the limit") as e:
        Vec2(None, 10**5000)
    assert entries(e) == [entry("Vec2.__init__")]

    v = Vec4i(1, 2, 3, 4)
    with pytest.raises(ValueError) as e:
        v -= BadFormat()
    assert entries(e) == [entry("Vec4i.__isub__"), python_frame(BadFormat.__format__)]
    assert (v.x, v.y, v.z, v.w) == (1, 2, 3, 4)


def test_dispatch_and_index_errors_are_the_builtins_found_at_import(run_child):
    # KeyError cannot be replaced before the import: the import system needs it.
    code, out, err = run_child(
        """
        import builtins
        original = builtins.TypeError
        class Found(TypeError):
            pass
        builtins.TypeError = Found
        from vornik import Vec2, Vec3i
        builtins.TypeError = original
        class Later(TypeError):
            pass
        class Impostor(Exception):
            pass
        builtins.TypeError = Later
        builtins.KeyError = Impostor
        calls = (
            lambda: Vec2(1) + "a",
            lambda: Vec2("a"),
            lambda: Vec2(1, 2, 3),
            lambda: Vec2()[5],
            lambda: Vec3i().__setitem__(-1, 0),
        )
        for call in calls:
            try:
                call()
            except BaseException as e:
                print(type(e).__module__, type(e).__name__, e.args)
        """
    )
    assert code == 0, err
    assert out.splitlines() == [
        "__main__ Found ('The 2th parameter expected Vec2 | float | int, got a',)",
        "__main__ Found ('The 2th parameter expected float | int | Vec2i | Vec2 | None, got a',)",
        "builtins TypeError ('__init__() takes at most 2 positional arguments (3 given)',)",
        "builtins KeyError ('Vec2 index out of range: 5',)",
        "builtins KeyError ('Vec3i index out of range: -1',)",
    ]


# --- conversions ----------------------------------------------------------------------------------
# What the integer and float conversions accept and refuse is tested where a
# value is converted: assigned to a component (test_vector_components.py),
# used as an index (test_vector_items.py) or written to an iterator
# (test_vector_iterators.py). Here: what they all share.


class Failing:
    def __int__(self):
        raise KeyError("from __int__")

    def __float__(self):
        raise LookupError("from __float__")


def test_exception_of_the_objects_own_conversion_passes_on(entries):
    with pytest.raises(KeyError) as e:
        Vec2i(1).x = Failing()
    assert entries(e) == [entry("Vec2i.x.__set__"), python_frame(Failing.__int__)]
    with pytest.raises(LookupError) as e:
        Vec3(1).z = Failing()
    assert type(e.value) is LookupError
    assert entries(e) == [entry("Vec3.z.__set__"), python_frame(Failing.__float__)]


class RefusingInt(int):
    def __float__(self):
        raise LookupError("from __float__")


def test_exception_of_a_scalar_operands_own_conversion_passes_on(entries):
    v = Vec2(1, 2)
    with pytest.raises(LookupError) as e:
        v / RefusingInt(2)
    assert entries(e) == [entry("Vec2.__truediv__"), python_frame(RefusingInt.__float__)]
    alias = v
    with pytest.raises(LookupError) as e:
        v -= RefusingInt(2)
    assert entries(e) == [entry("Vec2.__isub__"), python_frame(RefusingInt.__float__)]
    assert v is alias and (v.x, v.y) == (1.0, 2.0)


class FloatOverridden(float):
    def __float__(self):
        return 99.0


class IntWithFloat(int):
    def __float__(self):
        return 7.5


def test_scalar_operands_of_float_vectors_use_the_float_conversion():
    # An int subclass is a scalar; it becomes a double through its own __float__.
    assert (Vec2(1) + IntWithFloat(1)).x == 8.5
    assert Vec3(IntWithFloat(1), 0, 0).x == 7.5
    v = Vec4(1)
    v *= IntWithFloat(1)
    assert v.w == 7.5
    # A float subclass is read by value.
    assert (Vec2(1) + FloatOverridden(0.5)).x == 1.5


# --- argument count and keywords, typed arguments -------------------------------------------------


class Reflecting:
    """Would answer every reflected operator, if it were ever asked."""

    def __rmatmul__(self, other):
        return "reflected"

    __ror__ = __rxor__ = __rmatmul__


def takes_other(cls):
    """The operations whose `other` must be exactly a vector of the receiver's class."""
    operations = {
        "is_close": cls.is_close,
        "distance_to": cls.distance_to,
        "distance_sqr_to": cls.distance_sqr_to,
        "@": operator.matmul,
        "|": operator.or_,
    }
    if cls in (Vec3, Vec3i):
        operations["^"] = operator.xor
    return operations


def type_name(obj):
    return f"vornik._vornik.{type(obj).__name__}" if type(obj) in CLASSES else type(obj).__name__


@pytest.mark.parametrize("cls", CLASSES)
def test_typed_argument_refusal_adds_no_entry(cls, entries):
    v = cls(1)
    wrong = [None, 1, 2.5, True, (1, 2, 3, 4), Reflecting()] + [other(1) for other in CLASSES if other is not cls]
    for name, operation in takes_other(cls).items():
        for other in wrong:
            with pytest.raises(TypeError) as e:
                operation(v, other)
            assert e.value.args == (
                f"Argument 'other' has incorrect type (expected vornik._vornik.{cls.__name__}, "
                f"got {type_name(other)})",
            ), (name, other)
            assert entries(e) == [], (name, other)


@pytest.mark.parametrize("cls", CLASSES)
def test_counts_the_interpreter_checks_add_no_entry(cls, entries):
    v = cls(1)
    name = cls.__name__
    cases = []
    for method in ("distance_to", "distance_sqr_to"):
        cases += [
            (v, methodcaller(method), f"{name}.{method}() takes exactly one argument (0 given)"),
            (v, methodcaller(method, v, v), f"{name}.{method}() takes exactly one argument (2 given)"),
            (v, methodcaller(method, other=v), f"{name}.{method}() takes no keyword arguments"),
        ]
    it, it_name = iter(v), type(iter(v)).__name__
    cases += [
        (v, methodcaller("__repr__", 1), f"{name}.__repr__() takes no arguments (1 given)"),
        (v, methodcaller("__repr__", a=1), f"{name}.__repr__() takes no keyword arguments"),
        (it, methodcaller("__next__", 1), f"{it_name}.__next__() takes no arguments (1 given)"),
        (it, methodcaller("__next__", a=1), f"{it_name}.__next__() takes no keyword arguments"),
    ]
    for obj, call, message in cases:
        with pytest.raises(TypeError) as e:
            call(obj)
        assert e.value.args == (message,)
        assert entries(e) == []
    # the refused calls stepped nothing
    assert next(it) == v.x


# --- deletion refusals and the traceback entry ------------------------------------------------------


def test_entry_is_a_frame_in_the_module_namespace():
    caught = []
    for _ in range(2):
        try:
            Vec2(1, 2) + "a"
        except TypeError as e:
            caught.append(e.__traceback__.tb_next)
    first, second = caught
    assert first.tb_next is None
    code = first.tb_frame.f_code
    assert code.co_name == code.co_qualname == "vornik._vornik.Vec2.__add__"
    assert code.co_filename == SRC
    assert first.tb_frame.f_globals is _vornik.__dict__
    # One code object per failing statement, reused.
    assert second.tb_frame.f_code is code
