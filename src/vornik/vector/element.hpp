// What differs between float and integer components: which Python objects
// are scalars, how they convert, and the arithmetic.  Float components are
// 80-bit values, one rounding per operation; integer components wrap modulo
// 2**64 and divide truncating toward zero.
#pragma once

#include <Python.h>

#include <cmath>
#include <cstdint>

#include "../convert.hpp"
#include "../scalar.hpp"

namespace vornik::vec {

enum class Op { Add, Sub, Mul, Div };

template <class E>
struct Element;

template <>
struct Element<py_float> {
    using Other = py_int;
    static constexpr bool is_float = true;

    // A float or int instance, subclasses (and bool) included.  The float
    // subclass test walks the type's bases, so it comes last.
    [[gnu::always_inline]] static bool is_scalar(PyObject* obj) {
        return PyFloat_CheckExact(obj) || PyLong_Check(obj) || PyFloat_Check(obj);
    }
    // A scalar operand passes through double: `Scalar` is its value before
    // it widens into a component.
    using Scalar = double;
    [[gnu::always_inline]] static bool scalar(PyObject* obj, double& out) { return number_as_double(obj, out); }
    [[gnu::always_inline]] static bool scalar(PyObject* obj, py_float& out) {
        double d;
        if (!scalar(obj, d)) return false;
        out = d;
        return true;
    }
    // Any value assigned to a component: the float conversion.
    static bool component(PyObject* obj, py_float& out) { return as_py_float(obj, out); }

    // Components of an integer vector convert exactly: every one fits.
    static constexpr bool other_fits(py_int) { return true; }
    static py_float from_other(py_int v) { return static_cast<py_float>(v); }
    static py_float from_other_saturating(py_int v) { return from_other(v); }

    static constexpr bool divisor_ok(py_float) { return true; }

    template <Op op>
    static py_float apply(py_float a, py_float b) {
        if constexpr (op == Op::Add) return a + b;
        if constexpr (op == Op::Sub) return a - b;
        if constexpr (op == Op::Mul) return a * b;
        if constexpr (op == Op::Div) return a / b;
    }

    static py_float negate(py_float a) { return -a; }
    static py_float to_float(py_float a) { return a; }
};

template <>
struct Element<py_int> {
    using Other = py_float;
    static constexpr bool is_float = false;

    [[gnu::always_inline]] static bool is_scalar(PyObject* obj) { return PyLong_Check(obj); }
    using Scalar = py_int;
    [[gnu::always_inline]] static bool scalar(PyObject* obj, py_int& out) { return as_int<64>(obj, out); }
    static bool component(PyObject* obj, py_int& out) { return as_int<64>(obj, out); }

    // Whether a float component converts: truncated toward zero it must fit
    // an int64, as int() and the 64-bit range check would have it; false with
    // the error they raise where it does not.
    static bool other_fits(py_float v) {
        if (std::isnan(v)) {
            PyErr_SetString(PyExc_ValueError, "cannot convert float NaN to integer");
            return false;
        }
        if (std::isinf(v)) {
            PyErr_SetString(PyExc_OverflowError, "cannot convert float infinity to integer");
            return false;
        }
        if (!(v > -9223372036854775809.0L && v < 9223372036854775808.0L)) {
            PyErr_SetString(PyExc_OverflowError, "Python int too large to convert to C long");
            return false;
        }
        return true;
    }
    // Truncation toward zero, only for a component that fits.
    static py_int from_other(py_float v) { return static_cast<py_int>(v); }
    // The same for any component, where no error can be reported (the typed
    // constructor form): NaN gives 0 and values beyond the range saturate at
    // its ends.
    static py_int from_other_saturating(py_float v) {
        if (std::isnan(v)) return 0;
        if (v <= -9223372036854775808.0L) return INT64_MIN;
        if (v >= 9223372036854775807.0L) return INT64_MAX;
        return static_cast<py_int>(v);
    }

    static bool divisor_ok(py_int d) {
        if (d != 0) return true;
        PyErr_SetString(PyExc_ZeroDivisionError, "integer division by zero");
        return false;
    }

    template <Op op>
    static py_int apply(py_int a, py_int b) {
        const auto ua = static_cast<std::uint64_t>(a), ub = static_cast<std::uint64_t>(b);
        if constexpr (op == Op::Add) return wrap(ua + ub);
        if constexpr (op == Op::Sub) return wrap(ua - ub);
        if constexpr (op == Op::Mul) return wrap(ua * ub);
        if constexpr (op == Op::Div) return b == -1 ? wrap(0 - ua) : a / b;  // -2**63 / -1 wraps
    }

    static py_int negate(py_int a) { return wrap(0 - static_cast<std::uint64_t>(a)); }
    static py_float to_float(py_int a) { return static_cast<py_float>(a); }
};

}  // namespace vornik::vec
