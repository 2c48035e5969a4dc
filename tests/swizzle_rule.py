"""The swizzle names of the vector classes, worked out here from their rule
and independently of the extension:

- the alphabet of a class is its component letters x, y, z, w (as far as its
  dimension goes), then `o` (the constant 0), then `l` (the constant 1);
- the swizzles are the words of 2, 3 and 4 letters over that alphabet, except
  the words made only of `o` and `l`;
- they stand by length, then like an odometer over the alphabet, the last
  letter turning fastest;
- the words that use every component letter once are writable;
- a failed read names a source line: the first word's line is fixed per
  class, and each further word stands 6 + L lines below the one before it
  (L that word's length), and 4 + L more when that word is writable.
"""

import itertools

from vornik import Vec2, Vec2i, Vec3, Vec3i, Vec4, Vec4i

CLASSES = [Vec2, Vec3, Vec4, Vec2i, Vec3i, Vec4i]
FLOAT = [Vec2, Vec3, Vec4]
INTEGER = [Vec2i, Vec3i, Vec4i]
DIM = {Vec2: 2, Vec3: 3, Vec4: 4, Vec2i: 2, Vec3i: 3, Vec4i: 4}
# The class a read returns, by the length of the name.
RESULT = {
    **{cls: {2: Vec2, 3: Vec3, 4: Vec4} for cls in FLOAT},
    **{cls: {2: Vec2i, 3: Vec3i, 4: Vec4i} for cls in INTEGER},
}
FIRST_LINE = {Vec2: 438, Vec3: 3945, Vec4: 11894, Vec2i: 27423, Vec3i: 30920, Vec4i: 38858}


def components(cls):
    return "xyzw"[: DIM[cls]]


def alphabet(cls):
    return components(cls) + "ol"


def names(cls):
    return [
        "".join(word)
        for length in (2, 3, 4)
        for word in itertools.product(alphabet(cls), repeat=length)
        if set(word) - {"o", "l"}
    ]


def is_writable(cls, name):
    return len(name) == DIM[cls] and set(name) == set(components(cls))


def writable(cls):
    return [name for name in names(cls) if is_writable(cls, name)]


def source_lines(cls):
    lines = {}
    line = FIRST_LINE[cls]
    before = None
    for name in names(cls):
        if before is not None:
            line += 6 + len(before) + (4 + len(before) if is_writable(cls, before) else 0)
        lines[name] = line
        before = name
    return lines


def expected_read(name, values):
    """The components a read of `name` gives, from the receiver's `values`."""
    constants = {"o": 0, "l": 1}
    return tuple(constants[c] if c in constants else values["xyzw".index(c)] for c in name)


def all_swizzles():
    """(class, name) for every swizzle of every class."""
    return [(cls, name) for cls in CLASSES for name in names(cls)]
