// Exact comparison, is_close, truth value and hash.
#pragma once

#include <Python.h>

#include "../closeness.hpp"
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
        // The fast `a == b` covers equal values. Otherwise both are compared after rounding to
        // double, so two components that differ only beyond double precision count as equal.
        if constexpr (El::is_float)
            return a == b || static_cast<double>(a) == static_cast<double>(b);
        else
            return a == b;
    }

    static PyObject* richcompare(PyObject* self, PyObject* other, int op) {
        // Ordering comparisons return NotImplemented; only `==` and `!=` are answered.
        if (op != Py_EQ && op != Py_NE) Py_RETURN_NOTIMPLEMENTED;
        // Any object of another class is unequal, so `==` gives False and `!=` gives True.
        bool same = C::check(other);
        if (same) {
            const E* a = C::cast(self)->c;
            const E* b = C::cast(other)->c;
            for (int i = 0; i < N && same; ++i) same = equal(a[i], b[i]);
        }
        // With `op` `Py_NE`, a mismatch (`same` false) equals `op == Py_EQ` (false) and returns
        // True.
        if (same == (op == Py_EQ)) Py_RETURN_TRUE;
        Py_RETURN_FALSE;
    }

    // is_close(other, /, rel_tol=1e-09, abs_tol=1e-15)
    static PyObject* is_close(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
        PyObject* other;
        Tolerances tol;
        // On success `other` has been checked against `C::type`, so the cast below is sound.
        if (!is_close_arguments(args, nargs, kwnames, &C::type, qualname, other, tol)) return nullptr;
        return PyBool_FromLong(all_close(C::cast(self)->c, C::cast(other)->c, N, tol));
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
        // Float components are rounded before hashing, matching `equal`, so vectors that compare
        // equal hash alike.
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
