"""docs/reference.md names every public member of every class, in that class's
section, and every function of the module, so that a member added to a class
cannot go unnoticed by the page users read instead of help()."""

import re
import types
from pathlib import Path

import pytest

import swizzle_rule
from vornik import _vornik as vk

PAGE = Path(__file__).resolve().parent.parent / "docs" / "reference.md"

CLASSES = {name: obj for name, obj in vars(vk).items() if isinstance(obj, type)}
# The page's sections by the heading that opens them.
SECTION = {
    **{name: "## Vectors" for name in ("Vec2", "Vec3", "Vec4", "Vec2i", "Vec3i", "Vec4i")},
    **{name: "## Iterators" for name in CLASSES if name.endswith("iterator")},
    "Transform2D": "## Transforms",
    "Transform3D": "## Transforms",
}
FUNCTIONS = [name for name, obj in vars(vk).items() if isinstance(obj, types.BuiltinFunctionType)]


def sections():
    """The page's text under each second-level heading, by the heading's
    words before any colon ("## Vectors: Vec2, ..." is "## Vectors")."""
    parts = re.split(r"^(## .*)$", PAGE.read_text(encoding="utf-8"), flags=re.M)
    return {heading.split(":")[0]: text for heading, text in zip(parts[1::2], parts[2::2])}


def code_names(text):
    """Every identifier that stands in a code span (`...`) of the text."""
    return {word for span in re.findall(r"`([^`]+)`", text) for word in re.findall(r"[A-Za-z_]\w*", span)}


def public_members(cls):
    """The names a user reaches on the class: no underscore names, and of the
    swizzles (documented by their rule) only the components."""
    swizzles = set(swizzle_rule.names(cls)) if cls in swizzle_rule.CLASSES else set()
    return sorted(name for name in vars(cls) if not name.startswith("_") and name not in swizzles)


def test_every_class_has_a_section():
    assert set(SECTION) == set(CLASSES)
    assert set(SECTION.values()) <= set(sections())


@pytest.mark.parametrize("name", sorted(CLASSES))
def test_every_public_member_is_on_the_page(name):
    cls = CLASSES[name]
    text = sections()[SECTION[name]]
    names = code_names(text)
    assert name in names
    assert [member for member in public_members(cls) if member not in names] == []


def test_every_module_function_is_on_the_page():
    assert FUNCTIONS, "the module has no functions to look for"
    names = code_names(sections()["## Module contents"])
    assert [name for name in FUNCTIONS if name not in names] == []
