// Conversions between Python numbers and component values.
//
// Integers: an int (any subclass, bool too) by its value; anything else only
// through its type's __int__ (never __index__, never str parsing).  Floats:
// an exact float read directly, anything else through PyFloat_AsDouble.
#pragma once

#include <Python.h>

#include "scalar.hpp"

namespace vornik {

// Slow path of as_int: non-int objects, big ints, range errors.
bool as_int_slow(PyObject* obj, int bits, py_int& out);

// Integer conversion to a signed value of `bits` (16, 32 or 64); false with
// an exception set on failure.
template <int Bits>
inline bool as_int(PyObject* obj, py_int& out) {
    static_assert(Bits == 16 || Bits == 32 || Bits == 64);
    if (PyLong_CheckExact(obj) && PyUnstable_Long_IsCompact(reinterpret_cast<PyLongObject*>(obj))) {
        const Py_ssize_t v = PyUnstable_Long_CompactValue(reinterpret_cast<PyLongObject*>(obj));
        if constexpr (Bits == 64) {
            out = v;
            return true;
        } else {
            if (v >= -(1L << (Bits - 1)) && v < (1L << (Bits - 1))) {
                out = v;
                return true;
            }
        }
    }
    // Through a local of its own, so that `out` does not escape into the call
    // and the caller's value can stay in a register.
    py_int slow;
    if (!as_int_slow(obj, Bits, slow)) return false;
    out = slow;
    return true;
}

// Float conversion to a double (then widened by the caller's store).
inline bool as_double(PyObject* obj, double& out) {
    if (PyFloat_CheckExact(obj)) {
        out = PyFloat_AS_DOUBLE(obj);
        return true;
    }
    out = PyFloat_AsDouble(obj);
    return !(out == -1.0 && PyErr_Occurred());
}

inline bool as_py_float(PyObject* obj, py_float& out) {
    double d;
    if (!as_double(obj, d)) return false;
    out = d;
    return true;
}

// A scalar operand that is known to be an int or float instance: the value
// through double (compact ints convert exactly without a call).  Operators
// call it on every scalar, so it is always inlined.
[[gnu::always_inline]] inline bool number_as_double(PyObject* obj, double& out) {
    if (PyFloat_CheckExact(obj)) {
        out = PyFloat_AS_DOUBLE(obj);
        return true;
    }
    if (PyLong_CheckExact(obj) && PyUnstable_Long_IsCompact(reinterpret_cast<PyLongObject*>(obj))) {
        out = static_cast<double>(PyUnstable_Long_CompactValue(reinterpret_cast<PyLongObject*>(obj)));
        return true;
    }
    return as_double(obj, out);
}

// The way back: components leave as Python numbers.
inline PyObject* to_python(py_float f) { return PyFloat_FromDouble(static_cast<double>(f)); }
inline PyObject* to_python(py_int i) { return PyLong_FromLongLong(i); }

}  // namespace vornik
