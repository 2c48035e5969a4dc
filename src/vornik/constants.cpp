#include "constants.hpp"

namespace vornik {

namespace {
Text* registered = nullptr;  // every Text, linked at static initialisation
}

Text::Text(const char* text, bool identifier) : text_(text), identifier_(identifier), next_(registered) {
    registered = this;
}

bool Text::make_all() {
    for (Text* t = registered; t; t = t->next_) {
        if (t->object_) continue;
        t->object_ = t->identifier_ ? PyUnicode_InternFromString(t->text_) : PyUnicode_FromString(t->text_);
        if (!t->object_) return false;
    }
    return true;
}

namespace k {
PyObject* empty_tuple;
PyObject* empty_str;
PyObject* int_for_dimension[5];

Name module_name{"vornik._vornik"};
Name rel_tol{"rel_tol"}, abs_tol{"abs_tol"}, origin{"origin"};
Name pyx_type{"__pyx_type"}, pyx_checksum{"__pyx_checksum"}, pyx_state{"__pyx_state"};
Name pyx_vtable{"__pyx_vtable__"}, test{"__test__"};
Message dot{"."};
}  // namespace k

namespace builtin {
PyObject* staticmethod;
PyObject* TypeError;
PyObject* KeyError;
PyObject* IndexError;

namespace {
Name n_staticmethod{"staticmethod"}, n_TypeError{"TypeError"}, n_KeyError{"KeyError"},
    n_StopIteration{"StopIteration"}, n_IndexError{"IndexError"};
}

bool look_up(PyObject* builtins_module) {
    struct Entry {
        const Name& name;
        PyObject** slot;  // null: checked, not kept
    };
    const Entry entries[] = {
        {n_staticmethod, &staticmethod}, {n_TypeError, &TypeError},   {n_KeyError, &KeyError},
        {n_StopIteration, nullptr},       {n_IndexError, &IndexError},
    };
    for (const Entry& e : entries) {
        PyObject* value = PyObject_GetAttr(builtins_module, e.name.get());
        if (!value) {
            if (PyErr_ExceptionMatches(PyExc_AttributeError)) {
                PyErr_Clear();
                PyErr_Format(PyExc_NameError, "name '%U' is not defined", e.name.get());
            }
            return false;
        }
        if (e.slot) {
            Py_XSETREF(*e.slot, value);
        } else {
            Py_DECREF(value);
        }
    }
    return true;
}
}  // namespace builtin

namespace checksum {
namespace {
struct Row {
    long tags[3];  // SHA-256, SHA-1, MD5 of the sorted field names
    Message message;
};

Row rows[] = {
    {{0x887fcea, 0x73dec59, 0xc8d1ae9},
     Message{"Incompatible checksums (0x%x vs (0x887fcea, 0x73dec59, 0xc8d1ae9) = (x, y))"}},
    {{0x00d9bf1, 0xa8641f1, 0xa0971f3},
     Message{"Incompatible checksums (0x%x vs (0x00d9bf1, 0xa8641f1, 0xa0971f3) = (x, y, z))"}},
    {{0x5da3de2, 0x5ddb5ce, 0x49feeee},
     Message{"Incompatible checksums (0x%x vs (0x5da3de2, 0x5ddb5ce, 0x49feeee) = (w, x, y, z))"}},
    {{0x11cef95, 0x53b5c68, 0x51bd4fb},
     Message{"Incompatible checksums (0x%x vs (0x11cef95, 0x53b5c68, 0x51bd4fb) = (index, x, y))"}},
    {{0xe15dab8, 0x8f7327b, 0x6bb2e17},
     Message{"Incompatible checksums (0x%x vs (0xe15dab8, 0x8f7327b, 0x6bb2e17) = (index, x, y, z))"}},
    {{0x8e54669, 0xef871af, 0x9739772},
     Message{"Incompatible checksums (0x%x vs (0x8e54669, 0xef871af, 0x9739772) = (index, w, x, y, z))"}},
    {{0x7bd0beb, 0x47a24fb, 0x11833a1},
     Message{"Incompatible checksums (0x%x vs (0x7bd0beb, 0x47a24fb, 0x11833a1) = (ox, oy, xx, xy, yx, yy))"}},
    {{0x85e46da, 0x250495e, 0x1f20a20},
     Message{"Incompatible checksums (0x%x vs (0x85e46da, 0x250495e, 0x1f20a20) = (ox, oy, oz, xx, xy, xz, yx, "
             "yy, yz, zx, zy, zz))"}},
};
static_assert(sizeof rows / sizeof rows[0] == static_cast<int>(FieldSet::Count));

PyObject* written_ints[static_cast<int>(FieldSet::Count)];
}  // namespace

PyObject* written_int(FieldSet set) { return written_ints[static_cast<int>(set)]; }
bool accepts(FieldSet set, long tag) {
    for (long t : rows[static_cast<int>(set)].tags)
        if (t == tag) return true;
    return false;
}
const Message& mismatch(FieldSet set) { return rows[static_cast<int>(set)].message; }

bool make_ints() {
    for (int r = 0; r < static_cast<int>(FieldSet::Count); ++r)
        if (!written_ints[r] && !(written_ints[r] = PyLong_FromLong(rows[r].tags[0]))) return false;
    return true;
}
}  // namespace checksum

bool make_constants() {
    if (!k::empty_tuple && !(k::empty_tuple = PyTuple_New(0))) return false;
    if (!k::empty_str && !(k::empty_str = PyUnicode_FromStringAndSize("", 0))) return false;
    if (!Text::make_all()) return false;
    for (int n = 2; n <= 4; ++n)
        if (!k::int_for_dimension[n] && !(k::int_for_dimension[n] = PyLong_FromLong(n))) return false;
    return checksum::make_ints();
}

}  // namespace vornik
