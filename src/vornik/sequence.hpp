// The sequence item slot of a class whose item access is its subscript slot:
// iteration, unpacking and reversed() reach the subscript with an int key.
#pragma once

#include <Python.h>

namespace vornik {

template <PyObject* (*Subscript)(PyObject*, PyObject*)>
PyObject* item_by_subscript(PyObject* self, Py_ssize_t i) {
    PyObject* key = PyLong_FromSsize_t(i);
    if (!key) return nullptr;
    PyObject* result = Subscript(self, key);
    Py_DECREF(key);
    return result;
}

}  // namespace vornik
