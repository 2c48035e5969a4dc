// The state tuple of an object and the set-state routine, over the fields of
// its layout.
#include <cstdint>

#include "../convert.hpp"
#include "../errors.hpp"
#include "pickling.hpp"

namespace vornik::persist {

namespace {
char* at(PyObject* obj, const Field& f) { return reinterpret_cast<char*>(obj) + f.offset; }

PyObject* item_of(PyObject* obj, const Field& f) {
    switch (f.kind) {
        case FieldKind::Float: return to_python(*reinterpret_cast<py_float*>(at(obj, f)));
        case FieldKind::Int: return to_python(*reinterpret_cast<py_int*>(at(obj, f)));
        case FieldKind::Position: return PyLong_FromLong(*reinterpret_cast<std::int16_t*>(at(obj, f)));
    }
    return nullptr;
}

bool store(PyObject* obj, const Field& f, PyObject* item) {
    switch (f.kind) {
        case FieldKind::Float: return as_py_float(item, *reinterpret_cast<py_float*>(at(obj, f)));
        case FieldKind::Int: return as_int<64>(item, *reinterpret_cast<py_int*>(at(obj, f)));
        case FieldKind::Position: {
            py_int position;
            if (!as_int<16>(item, position)) return false;
            *reinterpret_cast<std::int16_t*>(at(obj, f)) = static_cast<std::int16_t>(position);
            return true;
        }
    }
    return false;
}

bool assign(const Layout& layout, PyObject* obj, PyObject* state) {
    if (state == Py_None) {
        PyErr_SetString(PyExc_TypeError, "'NoneType' object is not subscriptable");
        return false;
    }
    if (PyTuple_GET_SIZE(state) < layout.count) {
        PyErr_SetString(PyExc_IndexError, "tuple index out of range");
        return false;
    }
    for (int i = 0; i < layout.count; ++i)
        if (!store(obj, layout.fields[i], PyTuple_GET_ITEM(state, i))) return false;
    return true;
}
}  // namespace

bool set_state(const Record& r, PyObject* obj, PyObject* state) {
    if (assign(r.layout, obj, state)) return true;
    add_traceback(r.set_state_entry, nullptr, __LINE__, stringsource);
    return false;
}

PyObject* make_state(const Record& r, PyObject* obj) {
    PyObject* state = PyTuple_New(r.layout.count);
    if (!state) return nullptr;
    for (int i = 0; i < r.layout.count; ++i) {
        PyObject* item = item_of(obj, r.layout.fields[i]);
        if (!item) {
            Py_DECREF(state);
            return nullptr;
        }
        PyTuple_SET_ITEM(state, i, item);
    }
    return state;
}

}  // namespace vornik::persist
