// The state tuple of an object and the set-state routine, over the fields of
// its layout.
#include <cstdint>

#include "../convert.hpp"
#include "pickling.hpp"

namespace vornik::persist {

namespace {
// Address of the field inside the object, from its byte offset.
char* at(PyObject* obj, const Field& f) { return reinterpret_cast<char*>(obj) + f.offset; }

// A new reference to the field's value; a Position is a 16-bit integer widened to a Python int.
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
        // Converted through a 64-bit temporary, so the 16-bit slot is written only after
        // as_int<16> has accepted the item.
        case FieldKind::Position: {
            py_int position;
            if (!as_int<16>(item, position)) return false;
            *reinterpret_cast<std::int16_t*>(at(obj, f)) = static_cast<std::int16_t>(position);
            return true;
        }
    }
    return false;
}

bool assign(std::span<const Field> fields, PyObject* obj, PyObject* state) {
    if (state == Py_None) {
        PyErr_SetString(PyExc_TypeError, "'NoneType' object is not subscriptable");
        return false;
    }
    // The size test comes before any store, so a short tuple leaves the object untouched; items
    // past the field count are ignored.
    if (PyTuple_GET_SIZE(state) < static_cast<Py_ssize_t>(fields.size())) {
        PyErr_SetString(PyExc_IndexError, "tuple index out of range");
        return false;
    }
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!store(obj, fields[i], PyTuple_GET_ITEM(state, i))) return false;
    return true;
}
}  // namespace

bool set_state(const Record& r, PyObject* obj, PyObject* state) {
    if (assign(r.fields, obj, state)) return true;
    // Only the failing path adds the set-state entry, with no member part.
    add_stringsource_entry(r.set_state_entry, nullptr, __LINE__);
    return false;
}

PyObject* make_state(const Record& r, PyObject* obj) {
    PyObject* state = PyTuple_New(static_cast<Py_ssize_t>(r.fields.size()));
    if (!state) return nullptr;
    for (std::size_t i = 0; i < r.fields.size(); ++i) {
        PyObject* item = item_of(obj, r.fields[i]);
        if (!item) {
            // Releasing the partly filled tuple also releases the items already placed in it.
            Py_DECREF(state);
            return nullptr;
        }
        // The tuple takes over the new reference.
        PyTuple_SET_ITEM(state, i, item);
    }
    return state;
}

}  // namespace vornik::persist
