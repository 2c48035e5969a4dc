"""Stored pickles: literal pickles of every class, written opcode by opcode in the
pickled form (a call of the module's reconstructor with the class, the written
layout tag and the state tuple), for protocols 0, 2 and 5.  Pickles users have
stored must keep loading, and pickle.dumps must keep writing them byte for byte.
"""

import io
import math
import pickle
import pickletools

import pytest

from vornik import _vornik as vk


def stepped(vector, steps):
    it = iter(vector)
    for _ in range(steps):
        next(it)
    return it


# Each class's specimen: how it is made, its written tag and its state tuple.
SPECIMENS = {
    "Vec2": (lambda: vk.Vec2(1.5, -2.0), 0x887FCEA, (1.5, -2.0)),
    "_Vec2iterator": (lambda: stepped(vk.Vec2(1.5, -2.0), 1), 0x11CEF95, (1, 1.5, -2.0)),
    "Vec3": (lambda: vk.Vec3(0.1, 1e300, -0.0), 0x00D9BF1, (0.1, 1e300, -0.0)),
    "_Vec3iterator": (lambda: stepped(vk.Vec3(0.1, 1e300, -0.0), 0), 0xE15DAB8, (0, 0.1, 1e300, -0.0)),
    "Vec4": (lambda: vk.Vec4(1, 2, 3, 4), 0x5DA3DE2, (4.0, 1.0, 2.0, 3.0)),
    "_Vec4iterator": (lambda: stepped(vk.Vec4(1, 2, 3, 4), 4), 0x8E54669, (4, 4.0, 1.0, 2.0, 3.0)),
    "Vec2i": (lambda: vk.Vec2i(-(2**63), 5), 0x887FCEA, (-(2**63), 5)),
    "_Vec2iiterator": (lambda: stepped(vk.Vec2i(7, -7), 1), 0x11CEF95, (1, 7, -7)),
    "Vec3i": (lambda: vk.Vec3i(255, 256, 65536), 0x00D9BF1, (255, 256, 65536)),
    "_Vec3iiterator": (lambda: stepped(vk.Vec3i(255, 256, 65536), 3), 0xE15DAB8, (3, 255, 256, 65536)),
    "Vec4i": (lambda: vk.Vec4i(2**63 - 1, -1, 0, 70000), 0x5DA3DE2, (70000, 2**63 - 1, -1, 0)),
    "_Vec4iiterator": (lambda: stepped(vk.Vec4i(2**63 - 1, -1, 0, 70000), 0), 0x8E54669, (0, 70000, 2**63 - 1, -1, 0)),
    # Fields by columns (x, y, origin); the state puts the origin first.
    "Transform2D": (
        lambda: vk.Transform2D(1.5, -2.0, 0.1, 1e300, -0.0, 3.0),
        0x7BD0BEB,
        (-0.0, 3.0, 1.5, -2.0, 0.1, 1e300),
    ),
    "Transform3D": (
        lambda: vk.Transform3D(0.5, -0.25, 5e-324, math.inf, 2.0, -1e-300, 7.0, 0.1, 8.0, -math.inf, 11.0, 12.5),
        0x85E46DA,
        (-math.inf, 11.0, 12.5, 0.5, -0.25, 5e-324, math.inf, 2.0, -1e-300, 7.0, 0.1, 8.0),
    ),
}

STORED = {
    ('Vec2', 0): (
        b'cvornik._vornik\n__pyx_unpickle_Vec2\np0\n(cvornik._vornik\nVec2\np1\nI143129834\n(F1.5\n'
        b'F-2.0\ntp2\ntp3\nRp4\n.'
    ),
    ('Vec2', 2): (
        b'\x80\x02cvornik._vornik\n__pyx_unpickle_Vec2\nq\x00cvornik._vornik\nVec2\nq\x01'
        b'J\xea\xfc\x87\x08G?\xf8\x00\x00\x00\x00\x00\x00G\xc0\x00\x00\x00\x00\x00\x00\x00\x86q\x02\x87'
        b'q\x03Rq\x04.'
    ),
    ('Vec2', 5): (
        b'\x80\x05\x95R\x00\x00\x00\x00\x00\x00\x00\x8c\x0evornik._vornik\x94'
        b'\x8c\x13__pyx_unpickle_Vec2\x94\x93\x94h\x00\x8c\x04Vec2\x94\x93\x94J\xea\xfc\x87\x08'
        b'G?\xf8\x00\x00\x00\x00\x00\x00G\xc0\x00\x00\x00\x00\x00\x00\x00\x86\x94\x87\x94R\x94.'
    ),
    ('_Vec2iterator', 0): (
        b'cvornik._vornik\n__pyx_unpickle__Vec2iterator\np0\n(cvornik._vornik\n_Vec2iterator\np1\n'
        b'I18673557\n(I1\nF1.5\nF-2.0\ntp2\ntp3\nRp4\n.'
    ),
    ('_Vec2iterator', 2): (
        b'\x80\x02cvornik._vornik\n__pyx_unpickle__Vec2iterator\nq\x00cvornik._vornik\n_Vec2iterator\n'
        b'q\x01J\x95\xef\x1c\x01K\x01G?\xf8\x00\x00\x00\x00\x00\x00G\xc0\x00\x00\x00\x00\x00\x00\x00'
        b'\x87q\x02\x87q\x03Rq\x04.'
    ),
    ('_Vec2iterator', 5): (
        b'\x80\x05\x95f\x00\x00\x00\x00\x00\x00\x00\x8c\x0evornik._vornik\x94'
        b'\x8c\x1c__pyx_unpickle__Vec2iterator\x94\x93\x94h\x00\x8c\r_Vec2iterator\x94\x93\x94'
        b'J\x95\xef\x1c\x01K\x01G?\xf8\x00\x00\x00\x00\x00\x00G\xc0\x00\x00\x00\x00\x00\x00\x00\x87\x94'
        b'\x87\x94R\x94.'
    ),
    ('Vec3', 0): (
        b'cvornik._vornik\n__pyx_unpickle_Vec3\np0\n(cvornik._vornik\nVec3\np1\nI891889\n(F0.1\n'
        b'F1e+300\nF-0.0\ntp2\ntp3\nRp4\n.'
    ),
    ('Vec3', 2): (
        b'\x80\x02cvornik._vornik\n__pyx_unpickle_Vec3\nq\x00cvornik._vornik\nVec3\nq\x01'
        b'J\xf1\x9b\r\x00G?\xb9\x99\x99\x99\x99\x99\x9aG~7\xe4<\x88\x00u\x9c'
        b'G\x80\x00\x00\x00\x00\x00\x00\x00\x87q\x02\x87q\x03Rq\x04.'
    ),
    ('Vec3', 5): (
        b'\x80\x05\x95[\x00\x00\x00\x00\x00\x00\x00\x8c\x0evornik._vornik\x94'
        b'\x8c\x13__pyx_unpickle_Vec3\x94\x93\x94h\x00\x8c\x04Vec3\x94\x93\x94J\xf1\x9b\r\x00'
        b'G?\xb9\x99\x99\x99\x99\x99\x9aG~7\xe4<\x88\x00u\x9cG\x80\x00\x00\x00\x00\x00\x00\x00\x87\x94'
        b'\x87\x94R\x94.'
    ),
    ('_Vec3iterator', 0): (
        b'cvornik._vornik\n__pyx_unpickle__Vec3iterator\np0\n(cvornik._vornik\n_Vec3iterator\np1\n'
        b'I236313272\n(I0\nF0.1\nF1e+300\nF-0.0\ntp2\ntp3\nRp4\n.'
    ),
    ('_Vec3iterator', 2): (
        b'\x80\x02cvornik._vornik\n__pyx_unpickle__Vec3iterator\nq\x00cvornik._vornik\n_Vec3iterator\n'
        b'q\x01J\xb8\xda\x15\x0e(K\x00G?\xb9\x99\x99\x99\x99\x99\x9aG~7\xe4<\x88\x00u\x9c'
        b'G\x80\x00\x00\x00\x00\x00\x00\x00tq\x02\x87q\x03Rq\x04.'
    ),
    ('_Vec3iterator', 5): (
        b'\x80\x05\x95p\x00\x00\x00\x00\x00\x00\x00\x8c\x0evornik._vornik\x94'
        b'\x8c\x1c__pyx_unpickle__Vec3iterator\x94\x93\x94h\x00\x8c\r_Vec3iterator\x94\x93\x94'
        b'J\xb8\xda\x15\x0e(K\x00G?\xb9\x99\x99\x99\x99\x99\x9aG~7\xe4<\x88\x00u\x9c'
        b'G\x80\x00\x00\x00\x00\x00\x00\x00t\x94\x87\x94R\x94.'
    ),
    ('Vec4', 0): (
        b'cvornik._vornik\n__pyx_unpickle_Vec4\np0\n(cvornik._vornik\nVec4\np1\nI98188770\n(F4.0\n'
        b'F1.0\nF2.0\nF3.0\ntp2\ntp3\nRp4\n.'
    ),
    ('Vec4', 2): (
        b'\x80\x02cvornik._vornik\n__pyx_unpickle_Vec4\nq\x00cvornik._vornik\nVec4\nq\x01J\xe2=\xda\x05'
        b'(G@\x10\x00\x00\x00\x00\x00\x00G?\xf0\x00\x00\x00\x00\x00\x00G@\x00\x00\x00\x00\x00\x00\x00'
        b'G@\x08\x00\x00\x00\x00\x00\x00tq\x02\x87q\x03Rq\x04.'
    ),
    ('Vec4', 5): (
        b'\x80\x05\x95e\x00\x00\x00\x00\x00\x00\x00\x8c\x0evornik._vornik\x94'
        b'\x8c\x13__pyx_unpickle_Vec4\x94\x93\x94h\x00\x8c\x04Vec4\x94\x93\x94J\xe2=\xda\x05('
        b'G@\x10\x00\x00\x00\x00\x00\x00G?\xf0\x00\x00\x00\x00\x00\x00G@\x00\x00\x00\x00\x00\x00\x00'
        b'G@\x08\x00\x00\x00\x00\x00\x00t\x94\x87\x94R\x94.'
    ),
    ('_Vec4iterator', 0): (
        b'cvornik._vornik\n__pyx_unpickle__Vec4iterator\np0\n(cvornik._vornik\n_Vec4iterator\np1\n'
        b'I149243497\n(I4\nF4.0\nF1.0\nF2.0\nF3.0\ntp2\ntp3\nRp4\n.'
    ),
    ('_Vec4iterator', 2): (
        b'\x80\x02cvornik._vornik\n__pyx_unpickle__Vec4iterator\nq\x00cvornik._vornik\n_Vec4iterator\n'
        b'q\x01JiF\xe5\x08(K\x04G@\x10\x00\x00\x00\x00\x00\x00G?\xf0\x00\x00\x00\x00\x00\x00'
        b'G@\x00\x00\x00\x00\x00\x00\x00G@\x08\x00\x00\x00\x00\x00\x00tq\x02\x87q\x03Rq\x04.'
    ),
    ('_Vec4iterator', 5): (
        b'\x80\x05\x95y\x00\x00\x00\x00\x00\x00\x00\x8c\x0evornik._vornik\x94'
        b'\x8c\x1c__pyx_unpickle__Vec4iterator\x94\x93\x94h\x00\x8c\r_Vec4iterator\x94\x93\x94'
        b'JiF\xe5\x08(K\x04G@\x10\x00\x00\x00\x00\x00\x00G?\xf0\x00\x00\x00\x00\x00\x00'
        b'G@\x00\x00\x00\x00\x00\x00\x00G@\x08\x00\x00\x00\x00\x00\x00t\x94\x87\x94R\x94.'
    ),
    ('Vec2i', 0): (
        b'cvornik._vornik\n__pyx_unpickle_Vec2i\np0\n(cvornik._vornik\nVec2i\np1\nI143129834\n('
        b'L-9223372036854775808L\nI5\ntp2\ntp3\nRp4\n.'
    ),
    ('Vec2i', 2): (
        b'\x80\x02cvornik._vornik\n__pyx_unpickle_Vec2i\nq\x00cvornik._vornik\nVec2i\nq\x01'
        b'J\xea\xfc\x87\x08\x8a\x08\x00\x00\x00\x00\x00\x00\x00\x80K\x05\x86q\x02\x87q\x03Rq\x04.'
    ),
    ('Vec2i', 5): (
        b'\x80\x05\x95N\x00\x00\x00\x00\x00\x00\x00\x8c\x0evornik._vornik\x94'
        b'\x8c\x14__pyx_unpickle_Vec2i\x94\x93\x94h\x00\x8c\x05Vec2i\x94\x93\x94J\xea\xfc\x87\x08'
        b'\x8a\x08\x00\x00\x00\x00\x00\x00\x00\x80K\x05\x86\x94\x87\x94R\x94.'
    ),
    ('_Vec2iiterator', 0): (
        b'cvornik._vornik\n__pyx_unpickle__Vec2iiterator\np0\n(cvornik._vornik\n_Vec2iiterator\np1\n'
        b'I18673557\n(I1\nI7\nI-7\ntp2\ntp3\nRp4\n.'
    ),
    ('_Vec2iiterator', 2): (
        b'\x80\x02cvornik._vornik\n__pyx_unpickle__Vec2iiterator\nq\x00'
        b'cvornik._vornik\n_Vec2iiterator\nq\x01J\x95\xef\x1c\x01K\x01K\x07J\xf9\xff\xff\xff\x87q\x02'
        b'\x87q\x03Rq\x04.'
    ),
    ('_Vec2iiterator', 5): (
        b'\x80\x05\x95]\x00\x00\x00\x00\x00\x00\x00\x8c\x0evornik._vornik\x94'
        b'\x8c\x1d__pyx_unpickle__Vec2iiterator\x94\x93\x94h\x00\x8c\x0e_Vec2iiterator\x94\x93\x94'
        b'J\x95\xef\x1c\x01K\x01K\x07J\xf9\xff\xff\xff\x87\x94\x87\x94R\x94.'
    ),
    ('Vec3i', 0): (
        b'cvornik._vornik\n__pyx_unpickle_Vec3i\np0\n(cvornik._vornik\nVec3i\np1\nI891889\n(I255\n'
        b'I256\nI65536\ntp2\ntp3\nRp4\n.'
    ),
    ('Vec3i', 2): (
        b'\x80\x02cvornik._vornik\n__pyx_unpickle_Vec3i\nq\x00cvornik._vornik\nVec3i\nq\x01'
        b'J\xf1\x9b\r\x00K\xffM\x00\x01J\x00\x00\x01\x00\x87q\x02\x87q\x03Rq\x04.'
    ),
    ('Vec3i', 5): (
        b'\x80\x05\x95L\x00\x00\x00\x00\x00\x00\x00\x8c\x0evornik._vornik\x94'
        b'\x8c\x14__pyx_unpickle_Vec3i\x94\x93\x94h\x00\x8c\x05Vec3i\x94\x93\x94J\xf1\x9b\r\x00K\xff'
        b'M\x00\x01J\x00\x00\x01\x00\x87\x94\x87\x94R\x94.'
    ),
    ('_Vec3iiterator', 0): (
        b'cvornik._vornik\n__pyx_unpickle__Vec3iiterator\np0\n(cvornik._vornik\n_Vec3iiterator\np1\n'
        b'I236313272\n(I3\nI255\nI256\nI65536\ntp2\ntp3\nRp4\n.'
    ),
    ('_Vec3iiterator', 2): (
        b'\x80\x02cvornik._vornik\n__pyx_unpickle__Vec3iiterator\nq\x00'
        b'cvornik._vornik\n_Vec3iiterator\nq\x01J\xb8\xda\x15\x0e(K\x03K\xffM\x00\x01J\x00\x00\x01\x00t'
        b'q\x02\x87q\x03Rq\x04.'
    ),
    ('_Vec3iiterator', 5): (
        b'\x80\x05\x95a\x00\x00\x00\x00\x00\x00\x00\x8c\x0evornik._vornik\x94'
        b'\x8c\x1d__pyx_unpickle__Vec3iiterator\x94\x93\x94h\x00\x8c\x0e_Vec3iiterator\x94\x93\x94'
        b'J\xb8\xda\x15\x0e(K\x03K\xffM\x00\x01J\x00\x00\x01\x00t\x94\x87\x94R\x94.'
    ),
    ('Vec4i', 0): (
        b'cvornik._vornik\n__pyx_unpickle_Vec4i\np0\n(cvornik._vornik\nVec4i\np1\nI98188770\n(I70000\n'
        b'L9223372036854775807L\nI-1\nI0\ntp2\ntp3\nRp4\n.'
    ),
    ('Vec4i', 2): (
        b'\x80\x02cvornik._vornik\n__pyx_unpickle_Vec4i\nq\x00cvornik._vornik\nVec4i\nq\x01'
        b'J\xe2=\xda\x05(Jp\x11\x01\x00\x8a\x08\xff\xff\xff\xff\xff\xff\xff\x7fJ\xff\xff\xff\xffK\x00t'
        b'q\x02\x87q\x03Rq\x04.'
    ),
    ('Vec4i', 5): (
        b'\x80\x05\x95Y\x00\x00\x00\x00\x00\x00\x00\x8c\x0evornik._vornik\x94'
        b'\x8c\x14__pyx_unpickle_Vec4i\x94\x93\x94h\x00\x8c\x05Vec4i\x94\x93\x94J\xe2=\xda\x05('
        b'Jp\x11\x01\x00\x8a\x08\xff\xff\xff\xff\xff\xff\xff\x7fJ\xff\xff\xff\xffK\x00t\x94\x87\x94R'
        b'\x94.'
    ),
    ('_Vec4iiterator', 0): (
        b'cvornik._vornik\n__pyx_unpickle__Vec4iiterator\np0\n(cvornik._vornik\n_Vec4iiterator\np1\n'
        b'I149243497\n(I0\nI70000\nL9223372036854775807L\nI-1\nI0\ntp2\ntp3\nRp4\n.'
    ),
    ('_Vec4iiterator', 2): (
        b'\x80\x02cvornik._vornik\n__pyx_unpickle__Vec4iiterator\nq\x00'
        b'cvornik._vornik\n_Vec4iiterator\nq\x01JiF\xe5\x08(K\x00Jp\x11\x01\x00'
        b'\x8a\x08\xff\xff\xff\xff\xff\xff\xff\x7fJ\xff\xff\xff\xffK\x00tq\x02\x87q\x03Rq\x04.'
    ),
    ('_Vec4iiterator', 5): (
        b'\x80\x05\x95m\x00\x00\x00\x00\x00\x00\x00\x8c\x0evornik._vornik\x94'
        b'\x8c\x1d__pyx_unpickle__Vec4iiterator\x94\x93\x94h\x00\x8c\x0e_Vec4iiterator\x94\x93\x94'
        b'JiF\xe5\x08(K\x00Jp\x11\x01\x00\x8a\x08\xff\xff\xff\xff\xff\xff\xff\x7fJ\xff\xff\xff\xffK\x00'
        b't\x94\x87\x94R\x94.'
    ),
    ('Transform2D', 0): (
        b'cvornik._vornik\n__pyx_unpickle_Transform2D\np0\n(cvornik._vornik\nTransform2D\np1\n'
        b'I129829867\n(F-0.0\nF3.0\nF1.5\nF-2.0\nF0.1\nF1e+300\ntp2\ntp3\nRp4\n.'
    ),
    ('Transform2D', 2): (
        b'\x80\x02cvornik._vornik\n__pyx_unpickle_Transform2D\nq\x00cvornik._vornik\nTransform2D\n'
        b'q\x01J\xeb\x0b\xbd\x07(G\x80\x00\x00\x00\x00\x00\x00\x00G@\x08\x00\x00\x00\x00\x00\x00'
        b'G?\xf8\x00\x00\x00\x00\x00\x00G\xc0\x00\x00\x00\x00\x00\x00\x00'
        b'G?\xb9\x99\x99\x99\x99\x99\x9aG~7\xe4<\x88\x00u\x9ctq\x02\x87q\x03Rq\x04.'
    ),
    ('Transform2D', 5): (
        b'\x80\x05\x95\x85\x00\x00\x00\x00\x00\x00\x00\x8c\x0evornik._vornik\x94'
        b'\x8c\x1a__pyx_unpickle_Transform2D\x94\x93\x94h\x00\x8c\x0bTransform2D\x94\x93\x94'
        b'J\xeb\x0b\xbd\x07(G\x80\x00\x00\x00\x00\x00\x00\x00G@\x08\x00\x00\x00\x00\x00\x00'
        b'G?\xf8\x00\x00\x00\x00\x00\x00G\xc0\x00\x00\x00\x00\x00\x00\x00'
        b'G?\xb9\x99\x99\x99\x99\x99\x9aG~7\xe4<\x88\x00u\x9ct\x94\x87\x94R\x94.'
    ),
    ('Transform3D', 0): (
        b'cvornik._vornik\n__pyx_unpickle_Transform3D\np0\n(cvornik._vornik\nTransform3D\np1\n'
        b'I140396250\n(F-inf\nF11.0\nF12.5\nF0.5\nF-0.25\nF5e-324\nFinf\nF2.0\nF-1e-300\nF7.0\n'
        b'F0.1\nF8.0\ntp2\ntp3\nRp4\n.'
    ),
    ('Transform3D', 2): (
        b'\x80\x02cvornik._vornik\n__pyx_unpickle_Transform3D\nq\x00cvornik._vornik\nTransform3D\n'
        b'q\x01J\xdaF^\x08(G\xff\xf0\x00\x00\x00\x00\x00\x00G@&\x00\x00\x00\x00\x00\x00'
        b'G@)\x00\x00\x00\x00\x00\x00G?\xe0\x00\x00\x00\x00\x00\x00'
        b'G\xbf\xd0\x00\x00\x00\x00\x00\x00G\x00\x00\x00\x00\x00\x00\x00\x01'
        b'G\x7f\xf0\x00\x00\x00\x00\x00\x00G@\x00\x00\x00\x00\x00\x00\x00'
        b'G\x81\xa5n\x1f\xc2\xf8\xf3YG@\x1c\x00\x00\x00\x00\x00\x00G?\xb9\x99\x99\x99\x99\x99\x9a'
        b'G@ \x00\x00\x00\x00\x00\x00tq\x02\x87q\x03Rq\x04.'
    ),
    ('Transform3D', 5): (
        b'\x80\x05\x95\xbb\x00\x00\x00\x00\x00\x00\x00\x8c\x0evornik._vornik\x94'
        b'\x8c\x1a__pyx_unpickle_Transform3D\x94\x93\x94h\x00\x8c\x0bTransform3D\x94\x93\x94'
        b'J\xdaF^\x08(G\xff\xf0\x00\x00\x00\x00\x00\x00G@&\x00\x00\x00\x00\x00\x00'
        b'G@)\x00\x00\x00\x00\x00\x00G?\xe0\x00\x00\x00\x00\x00\x00'
        b'G\xbf\xd0\x00\x00\x00\x00\x00\x00G\x00\x00\x00\x00\x00\x00\x00\x01'
        b'G\x7f\xf0\x00\x00\x00\x00\x00\x00G@\x00\x00\x00\x00\x00\x00\x00'
        b'G\x81\xa5n\x1f\xc2\xf8\xf3YG@\x1c\x00\x00\x00\x00\x00\x00G?\xb9\x99\x99\x99\x99\x99\x9a'
        b'G@ \x00\x00\x00\x00\x00\x00t\x94\x87\x94R\x94.'
    ),
}

CASES = sorted(STORED, key=lambda case: (list(SPECIMENS).index(case[0]), case[1]))


def same_items(a, b):
    """Equal state items, telling -0.0 from 0.0."""
    return len(a) == len(b) and all(
        x == y and type(x) is type(y) and (not isinstance(x, float) or math.copysign(1, x) == math.copysign(1, y))
        for x, y in zip(a, b)
    )


class Recorder(pickle.Unpickler):
    """Loads a pickle with the reconstructor replaced by a recorder of its arguments."""

    def __init__(self, data):
        super().__init__(io.BytesIO(data))
        self.globals = []
        self.calls = []

    def find_class(self, module, name):
        self.globals.append((module, name))
        if name.startswith("__pyx_unpickle_"):
            return lambda *args: self.calls.append(args)
        return super().find_class(module, name)


def test_every_class_has_stored_pickles():
    classes = {name for name, obj in vars(vk).items() if isinstance(obj, type)}
    assert set(SPECIMENS) == classes
    assert {(name, p) for name in SPECIMENS for p in (0, 2, 5)} <= set(STORED)


@pytest.mark.parametrize("name, protocol", CASES)
def test_stored_pickle_is_the_specified_call(name, protocol):
    data = STORED[name, protocol]
    pickletools.dis(data, out=io.StringIO())  # well formed: stack and memo check out
    assert max(pickletools.genops(data), key=lambda op: op[0].proto)[0].proto <= protocol
    recorder = Recorder(data)
    recorder.load()
    _, tag, state = SPECIMENS[name]
    assert recorder.globals == [("vornik._vornik", "__pyx_unpickle_" + name), ("vornik._vornik", name)]
    [(cls, written, items)] = recorder.calls
    assert cls is getattr(vk, name) and written == tag and same_items(items, state)


@pytest.mark.parametrize("name, protocol", CASES)
def test_stored_pickle_loads(name, protocol):
    make, _, state = SPECIMENS[name]
    obj = pickle.loads(STORED[name, protocol])
    assert type(obj) is getattr(vk, name)
    assert same_items(obj.__reduce__()[1][2], state)
    assert list(obj) == list(make())


@pytest.mark.parametrize("name, protocol", CASES)
def test_dumps_writes_the_stored_pickle(name, protocol):
    make, _, _ = SPECIMENS[name]
    assert pickle.dumps(make(), protocol) == STORED[name, protocol]
