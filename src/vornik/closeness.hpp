// The is_close methods of every main class:
// is_close(other, /, rel_tol=1e-09, abs_tol=1e-15).
#pragma once

#include <Python.h>

#include "scalar.hpp"

namespace vornik {

// Checks the arguments and converts the tolerances (through double); a
// failure there adds the entry "<qualname>.is_close".  Then `other` must be
// exactly `type` (the typed-argument test, no entry).  False with an
// exception set on failure.
bool is_close_arguments(PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames, PyTypeObject* type,
                        const char* qualname, PyObject*& other, Tolerances& tol);

// True when every pair of values is close, tested in order.
template <class E>
bool all_close(const E* a, const E* b, int n, Tolerances tol) {
    for (int i = 0; i < n; ++i)
        if (!is_close(static_cast<py_float>(a[i]), static_cast<py_float>(b[i]), tol)) return false;
    return true;
}

}  // namespace vornik
