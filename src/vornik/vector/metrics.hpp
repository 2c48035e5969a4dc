// Dot and cross products, distances and lengths.
//
// Float vectors compute in 80-bit and round to double once, when the value
// leaves; sums run left to right.  Integer vectors wrap modulo 2**64, except
// `length`, which sums the wrapped squares in 80-bit.
#pragma once

#include <Python.h>

#include <cmath>

#include "../convert.hpp"
#include "../errors.hpp"
#include "object.hpp"

namespace vornik::vec {

// Metrics serves both element kinds; binary forms accept only another vector of the very same
// class, never the other kind or dimension.
template <int N, class E>
struct Metrics {
    using C = Class<N, E>;
    using El = Element<E>;
    using Object = Vector<N, E>;
    static constexpr const char* qualname = C::Names::qualname.c_str();

    // ((a0*b0 + a1*b1) + a2*b2) + a3*b3, in the element's arithmetic.
    static E dot(const E* a, const E* b) {
        // Starting from the first product rather than from zero keeps the left-to-right order
        // exact; for Vec2i (3,4)@(5,6) it is 15 then 15+24 = 39.
        E s = El::template apply<Op::Mul>(a[0], b[0]);
        for (int i = 1; i < N; ++i) s = El::template apply<Op::Add>(s, El::template apply<Op::Mul>(a[i], b[i]));
        return s;
    }

    static E distance_sqr(const E* a, const E* b) {
        E d[N];
        // The differences are taken in element arithmetic, so integer differences wrap before they
        // are squared.
        for (int i = 0; i < N; ++i) d[i] = El::template apply<Op::Sub>(a[i], b[i]);
        return dot(d, d);
    }

    // The squared length summed in 80-bit (integer squares wrap first).
    static py_float length_sum(const E* a) {
        // Each integer square wraps before widening: a component of 2**32 squares to 2**64, which
        // wraps to 0, so Vec2i(2**32, 0).length is 0.0.
        py_float s = El::to_float(El::template apply<Op::Mul>(a[0], a[0]));
        for (int i = 1; i < N; ++i) s += El::to_float(El::template apply<Op::Mul>(a[i], a[i]));
        return s;
    }

    static PyObject* leave(py_float value, const char* member) {
        // This cast is the single rounding from 80-bit to double.
        PyObject* result = PyFloat_FromDouble(static_cast<double>(value));
        if (!result) VORNIK_TRACEBACK(qualname, member);
        return result;
    }
    // Keeps the component type, so `@` and `length_sqr` of integer vectors return Python ints.
    static PyObject* leave_exact(E value, const char* member) {
        PyObject* result = to_python(value);
        if (!result) VORNIK_TRACEBACK(qualname, member);
        return result;
    }

    // The other operand of a binary slot: only a vector of the class; a
    // foreign left operand is not ours to handle.
    static bool operands(PyObject* left, PyObject* right, PyObject*& not_ours) {
        // A null `not_ours` with false means the right operand failed its type check and the error
        // is already set, so callers return null.
        not_ours = nullptr;
        if (!C::check(left)) {
            // The slot also runs when only the right operand is ours; returning NotImplemented
            // lets Python go on with its other options.
            not_ours = Py_NewRef(Py_NotImplemented);
            return false;
        }
        return check_argument_type(right, &C::type, "other");
    }

    static PyObject* matmul(PyObject* left, PyObject* right) {
        PyObject* not_ours;
        if (!operands(left, right, not_ours)) return not_ours;
        return leave_exact(dot(C::cast(left)->c, C::cast(right)->c), ".__matmul__");
    }

    static PyObject* cross(PyObject* left, PyObject* right) {
        static_assert(N == 3);
        PyObject* not_ours;
        if (!operands(left, right, not_ours)) return not_ours;
        const E* a = C::cast(left)->c;
        const E* b = C::cast(right)->c;
        Object* r = C::alloc();
        if (!r) {
            VORNIK_TRACEBACK(qualname, ".__xor__");
            return nullptr;
        }
        auto mul = [](E p, E q) { return El::template apply<Op::Mul>(p, q); };
        auto sub = [](E p, E q) { return El::template apply<Op::Sub>(p, q); };
        // For (1,0,0) ^ (0,1,0): c[0] = 0*0 - 0*1 = 0, c[1] = 0*0 - 1*0 = 0, c[2] = 1*1 - 0*0 = 1.
        r->c[0] = sub(mul(a[1], b[2]), mul(a[2], b[1]));
        r->c[1] = sub(mul(a[2], b[0]), mul(a[0], b[2]));
        r->c[2] = sub(mul(a[0], b[1]), mul(a[1], b[0]));
        return reinterpret_cast<PyObject*>(r);
    }

    // The squared distance is formed in element arithmetic, then widened and rooted in 80-bit;
    // Vec2i(0,0) to (3,4) gives sqrtl(25) = 5.0.
    static py_float distance(const E* a, const E* b) { return sqrtl(El::to_float(distance_sqr(a, b))); }

    static PyObject* distance_operator(PyObject* left, PyObject* right) {
        PyObject* not_ours;
        if (!operands(left, right, not_ours)) return not_ours;
        return leave(distance(C::cast(left)->c, C::cast(right)->c), ".__or__");
    }

    static PyObject* distance_to(PyObject* self, PyObject* other) {
        if (!check_argument_type(other, &C::type, "other")) return nullptr;
        return leave(distance(C::cast(self)->c, C::cast(other)->c), ".distance_to");
    }

    static PyObject* distance_sqr_to(PyObject* self, PyObject* other) {
        if (!check_argument_type(other, &C::type, "other")) return nullptr;
        return leave(El::to_float(distance_sqr(C::cast(self)->c, C::cast(other)->c)), ".distance_sqr_to");
    }

    static PyObject* length(PyObject* self, void*) {
        // `length` sums in 80-bit via `length_sum`, whereas `length_sqr` below uses `dot` and so
        // wraps the whole sum for integer vectors.
        return leave(sqrtl(length_sum(C::cast(self)->c)), ".length.__get__");
    }

    static PyObject* length_sqr(PyObject* self, void*) {
        const E* a = C::cast(self)->c;
        return leave_exact(dot(a, a), ".length_sqr.__get__");
    }

    static PyObject* normalized(PyObject* self, void*) {
        const E* a = C::cast(self)->c;
        const py_float length = sqrtl(length_sum(a));
        Object* r = C::alloc();
        if (!r) {
            VORNIK_TRACEBACK(qualname, ".normalized.__get__");
            return nullptr;
        }
        // Only float classes register `normalized` (see `measures`); a zero vector divides 0 by 0
        // and yields NaN components.
        for (int i = 0; i < N; ++i) r->c[i] = a[i] / length;
        return reinterpret_cast<PyObject*>(r);
    }
};

}  // namespace vornik::vec
