// Exact comparison, is_close, truth value and hash.
#pragma once

#include <Python.h>

#include "../args.hpp"
#include "../errors.hpp"
#include "object.hpp"

namespace vornik::vec {

template <int N, class E>
struct Compare {
    using C = Class<N, E>;
    using El = Element<E>;
    static constexpr const char* qualname = C::Names::qualname.c_str();

    // Float components compare as the doubles their properties show; equal
    // extended values need no rounding.
    static bool equal(E a, E b) {
        if constexpr (El::is_float)
            return a == b || static_cast<double>(a) == static_cast<double>(b);
        else
            return a == b;
    }

    static PyObject* richcompare(PyObject* self, PyObject* other, int op) {
        if (op != Py_EQ && op != Py_NE) Py_RETURN_NOTIMPLEMENTED;
        bool same = C::check(other);
        if (same) {
            const E* a = C::cast(self)->c;
            const E* b = C::cast(other)->c;
            for (int i = 0; i < N && same; ++i) same = equal(a[i], b[i]);
        }
        if (same == (op == Py_EQ)) Py_RETURN_TRUE;
        Py_RETURN_FALSE;
    }

    static inline const Name* const tolerance_names[] = {&k::rel_tol, &k::abs_tol};
    static constexpr Signature is_close_signature{"is_close", 1, 1, 3, tolerance_names};

    // is_close(other, /, rel_tol=1e-09, abs_tol=1e-15)
    static PyObject* is_close(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
        PyObject* values[3];
        Tolerances tol{default_rel_tol, default_abs_tol};
        if (!parse_arguments(is_close_signature, args, nargs, kwnames, values) ||
            (values[1] && !as_py_float(values[1], tol.rel_tol)) ||
            (values[2] && !as_py_float(values[2], tol.abs_tol))) {
            VORNIK_TRACEBACK(qualname, ".is_close");
            return nullptr;
        }
        if (!check_argument_type(values[0], &C::type, "other")) return nullptr;
        const E* a = C::cast(self)->c;
        const E* b = C::cast(values[0])->c;
        for (int i = 0; i < N; ++i)
            if (!vornik::is_close(El::to_float(a[i]), El::to_float(b[i]), tol)) Py_RETURN_FALSE;
        Py_RETURN_TRUE;
    }

    // A vector is true exactly when every component is zero.
    static int truth(PyObject* self) {
        const E* a = C::cast(self)->c;
        for (int i = 0; i < N; ++i)
            if (a[i] != 0) return 0;
        return 1;
    }

    static Py_hash_t hash(PyObject* self) {
        const E* a = C::cast(self)->c;
        py_int numbers[N];
        for (int i = 0; i < N; ++i) {
            if constexpr (El::is_float)
                numbers[i] = hash_number_rounded(a[i]);
            else
                numbers[i] = a[i];
        }
        return hash_numbers(numbers);
    }
};

}  // namespace vornik::vec
