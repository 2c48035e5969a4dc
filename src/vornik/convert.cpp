/*
 * Slow path for turning a Python object into a signed 16-, 32- or 64-bit component. An int is read
 * as a long and range-checked for the width. Any other object goes through its type's nb_int. That
 * result must be an int: a strict int subclass draws a DeprecationWarning (an error if warnings
 * are errors), and anything else a TypeError.
 */
#include "convert.hpp"

namespace vornik {

namespace {
// The value of an int object as a signed 64-bit integer, range-checked for
// the width.  Ints beyond 64 bits raise the interpreter's own OverflowError.
bool int_value(PyObject* obj, int bits, py_int& out) {
    const long v = PyLong_AsLong(obj);
    if (v == -1 && PyErr_Occurred()) return false;
    if (bits < 64) {
        // limit is 2^(bits-1). For 16 bits, -32768 through 32767 pass, and 32768 fails with the
        // "short" message.
        const long limit = 1L << (bits - 1);
        if (v < -limit || v >= limit) {
            PyErr_SetString(PyExc_OverflowError,
                            bits == 32 ? "value too large to convert to int" : "value too large to convert to short");
            return false;
        }
    }
    out = v;
    return true;
}
}  // namespace

bool as_int_slow(PyObject* obj, int bits, py_int& out) {
    if (PyLong_Check(obj)) return int_value(obj, bits, out);
    PyNumberMethods* nb = Py_TYPE(obj)->tp_as_number;
    if (!nb || !nb->nb_int) {
        PyErr_SetString(PyExc_TypeError, "an integer is required");
        return false;
    }
    PyObject* result = nb->nb_int(obj);
    if (!result) return false;
    // An exact int is accepted at once; a subclass is still converted after the warning.
    if (!PyLong_CheckExact(result)) {
        if (PyLong_Check(result)) {
            if (PyErr_WarnFormat(PyExc_DeprecationWarning, 1,
                                 "__int__ returned non-int (type %.200s).  The ability to return an instance of a "
                                 "strict subclass of int is deprecated, and may be removed in a future version of "
                                 "Python.",
                                 Py_TYPE(result)->tp_name) < 0) {
                Py_DECREF(result);
                return false;
            }
        } else {
            PyErr_Format(PyExc_TypeError, "__%.4s__ returned non-%.4s (type %.200s)", "int", "int",
                         Py_TYPE(result)->tp_name);
            Py_DECREF(result);
            return false;
        }
    }
    const bool ok = int_value(result, bits, out);
    Py_DECREF(result);
    return ok;
}

// int_value reads through long and leaves 64-bit values unchecked, which holds only with a 64-bit
// long.
static_assert(sizeof(long) == 8, "py_int conversions rely on a 64-bit long");

}  // namespace vornik
