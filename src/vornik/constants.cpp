/*
 * Builds the module's constant Python objects at start-up. Each Constant links itself into a list
 * during static initialisation. make_all walks that list and creates the interned str, plain str
 * or int for every entry not yet made, so a repeated call only fills gaps. make_constants adds the
 * shared empty tuple and str first, and builtin::look_up caches selected builtins.
 */
#include "constants.hpp"

namespace vornik {

namespace {
Constant* registered = nullptr;  // every Constant, linked at static initialisation
}

Constant::Constant(Form form, const char* text, long number)
    : text_(text), number_(number), form_(form), next_(registered) {
    // New constants go at the head, so the list runs opposite to construction order, which the
    // language leaves unspecified across translation units.
    registered = this;
}

PyObject* Constant::make() const {
    switch (form_) {
        case Form::Name: return PyUnicode_InternFromString(text_);
        case Form::Message: return PyUnicode_FromString(text_);
        case Form::Int: return PyLong_FromLong(number_);
    }
    return nullptr;
}

bool Constant::make_all() {
    for (Constant* c = registered; c; c = c->next_)
        if (!c->object_ && !(c->object_ = c->make())) return false;
    return true;
}

namespace k {
PyObject* empty_tuple;
PyObject* empty_str;

Name module_name{module_name_text.c_str()};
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
            // Only a missing attribute becomes a NameError like an unbound global; any other error
            // passes through unchanged.
            if (PyErr_ExceptionMatches(PyExc_AttributeError)) {
                PyErr_Clear();
                PyErr_Format(PyExc_NameError, "name '%U' is not defined", e.name.get());
            }
            return false;
        }
        if (e.slot) {
            // Py_XSETREF releases an object cached by an earlier call, so a repeated lookup
            // replaces it without leaking.
            Py_XSETREF(*e.slot, value);
        } else {
            Py_DECREF(value);
        }
    }
    return true;
}
}  // namespace builtin

bool make_constants() {
    if (!k::empty_tuple && !(k::empty_tuple = PyTuple_New(0))) return false;
    if (!k::empty_str && !(k::empty_str = PyUnicode_FromStringAndSize("", 0))) return false;
    return Constant::make_all();
}

}  // namespace vornik
