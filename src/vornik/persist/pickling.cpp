#include "pickling.hpp"

#include "../convert.hpp"
#include "../errors.hpp"

namespace vornik::persist {

const Name* const reconstructor_parameters[3] = {&k::pyx_type, &k::pyx_checksum, &k::pyx_state};

void add_stringsource_entry(const char* name, const char* member, int line) {
    add_traceback(name, member, line, stringsource);
}

namespace {
Name n_new{"__new__"}, n_pickle{"pickle"}, n_PickleError{"PickleError"};

const Name* const setstate_parameters[] = {&k::pyx_state};
constexpr Signature setstate_signature{"__setstate__", 0, 1, 1, setstate_parameters};

// The 2-tuple (reconstructor, (class, written tag, state)).
PyObject* reduce_value(const Record& r, PyObject* self) {
    PyObject* state = make_state(r, self);
    if (!state) return nullptr;
    PyObject* reconstructor = global_lookup(r.reconstructor_name->get());
    if (!reconstructor) {
        Py_DECREF(state);
        return nullptr;
    }
    PyObject* arguments = PyTuple_New(3);
    if (!arguments) {
        Py_DECREF(reconstructor);
        Py_DECREF(state);
        return nullptr;
    }
    PyTuple_SET_ITEM(arguments, 0, Py_NewRef(reinterpret_cast<PyObject*>(Py_TYPE(self))));
    PyTuple_SET_ITEM(arguments, 1, Py_NewRef(r.written->get()));
    PyTuple_SET_ITEM(arguments, 2, state);
    PyObject* result = PyTuple_New(2);
    if (!result) {
        Py_DECREF(reconstructor);
        Py_DECREF(arguments);
        return nullptr;
    }
    PyTuple_SET_ITEM(result, 0, reconstructor);
    PyTuple_SET_ITEM(result, 1, arguments);
    return result;
}

bool accepts(const Checksums& checksums, py_int tag) {
    for (long accepted : checksums.tags)
        if (tag == accepted) return true;
    return false;
}

// PickleError, imported from pickle now, with the record's mismatch message
// formatted by Python's % with the refused tag.
void refuse_checksum(const Record& r, py_int tag) {
    PyObject* error = import_name(n_pickle.get(), n_PickleError.get());
    if (!error) return;
    PyObject* value = PyLong_FromLongLong(tag);
    PyObject* message = value ? PyUnicode_Format(r.mismatch->get(), value) : nullptr;
    Py_XDECREF(value);
    if (message) raise_with(error, message);
    Py_XDECREF(message);
    Py_DECREF(error);
}

// A new object of the record's class through the class's own __new__,
// called with `type` so that anything but the class itself is refused by
// the interpreter.  For the class itself that __new__ (the class is
// immutable) only calls the allocation slot, which is called directly.
PyObject* new_object(const Record& r, PyObject* type) {
    if (type == reinterpret_cast<PyObject*>(r.type)) return r.type->tp_new(r.type, k::empty_tuple, nullptr);
    PyObject* new_ = PyObject_GetAttr(reinterpret_cast<PyObject*>(r.type), n_new.get());
    if (!new_) return nullptr;
    PyObject* obj = PyObject_CallOneArg(new_, type);
    Py_DECREF(new_);
    return obj;
}

PyObject* rebuild(const Record& r, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    PyObject* values[3];
    if (!parse_arguments(r.signature, args, nargs, kwnames, values)) return nullptr;
    py_int tag;
    if (!as_int<64>(values[1], tag)) return nullptr;
    if (!accepts(r.checksums, tag)) {
        refuse_checksum(r, tag);
        return nullptr;
    }
    PyObject* obj = new_object(r, values[0]);
    if (!obj) return nullptr;
    PyObject* state = values[2];
    if (state != Py_None && !(check_tuple(state, false) && set_state(r, obj, state))) Py_CLEAR(obj);
    return obj;
}
}  // namespace

PyObject* reduce(const Record& r, PyObject* self, PyObject* const*, Py_ssize_t nargs, PyObject* kwnames) {
    if (!check_no_arguments("__reduce__", nargs, kwnames)) return nullptr;
    // The classes have no instance dictionary, so the `__dict__` of the
    // receiver is always absent and the value always has this form.
    PyObject* result = reduce_value(r, self);
    if (!result) add_stringsource_entry(r.qualname, ".__reduce__", __LINE__);
    return result;
}

PyObject* setstate(const Record& r, PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    PyObject* state;
    if (parse_arguments(setstate_signature, args, nargs, kwnames, &state) && check_tuple(state, true) &&
        set_state(r, self, state))
        Py_RETURN_NONE;
    add_stringsource_entry(r.qualname, ".__setstate__", __LINE__);
    return nullptr;
}

PyObject* reconstruct(const Record& r, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
    PyObject* obj = rebuild(r, args, nargs, kwnames);
    if (!obj) add_stringsource_entry(r.reconstructor, nullptr, __LINE__);
    return obj;
}

}  // namespace vornik::persist
