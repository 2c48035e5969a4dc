// Component-wise + - * / with a vector of the class or a scalar, their
// in-place twins, unary - and +, and the matching typed operations.
//
// The vector is always the left operand: with anything else on the left the
// binary slots answer NotImplemented; with the vector on the left an
// unsupported right operand raises the class's TypeError.
#pragma once

#include <Python.h>

#include <type_traits>

#include "../errors.hpp"
#include "object.hpp"
#include "table.hpp"

namespace vornik::vec {

// v * t of the 2D and 3D classes, with the transform of the dimension on the
// right.  It reads the transform's fields, so it is written beside the
// transforms (transform/times_transform.hpp).
template <int N, class E>
struct TimesTransform {
    // The right operand of `*` that is neither a scalar nor a vector of the
    // class: a transform, or the operator's TypeError.
    static PyObject* multiply(Vector<N, E>* self, PyObject* right);
    // The typed operation ___mul___2.
    static PyObject* typed(Vector<N, E>* self, TransformObject<N>* t);
};

struct OperatorNames {
    const char* binary;
    const char* inplace;
    const char* typed[2];          // with a vector, with a scalar
    const char* typed_inplace[2];
};

inline constexpr OperatorNames operator_names[] = {
    {".__add__", ".__iadd__", {"___add___0", "___add___1"}, {"___iadd___0", "___iadd___1"}},
    {".__sub__", ".__isub__", {"___sub___0", "___sub___1"}, {"___isub___0", "___isub___1"}},
    {".__mul__", ".__imul__", {"___mul___0", "___mul___1"}, {"___imul___0", "___imul___1"}},
    {".__truediv__", ".__itruediv__", {"___truediv___0", "___truediv___1"}, {"___itruediv___0", "___itruediv___1"}},
};

template <int N, class E>
struct Arithmetic {
    using C = Class<N, E>;
    using El = Element<E>;
    using Object = Vector<N, E>;

    static constexpr const char* qualname = C::Names::qualname.c_str();

    // Integer division refuses a zero divisor before anything changes.
    static bool divisors_ok(const E* d) {
        for (int i = 0; i < N; ++i)
            if (!El::divisor_ok(d[i])) return false;
        return true;
    }

    template <Op op>
    static void compute(E* out, const E* a, const E* b) {
        for (int i = 0; i < N; ++i) out[i] = El::template apply<op>(a[i], b[i]);
    }
    template <Op op>
    static void compute(E* out, const E* a, E s) {
        for (int i = 0; i < N; ++i) out[i] = El::template apply<op>(a[i], s);
    }

    // A new vector holding self OP rhs; on allocation failure the typed
    // operation's traceback entry is added.
    template <Op op, class Rhs>
    static PyObject* make(Object* self, const Rhs& rhs, int form) {
        Object* result = C::alloc();
        if (!result) {
            VORNIK_TYPED_TRACEBACK(typename C::Names, operator_names[static_cast<int>(op)].typed[form]);
            return nullptr;
        }
        if constexpr (std::is_same_v<Rhs, E>)
            compute<op>(result->c, self->c, rhs);
        else
            compute<op>(result->c, self->c, rhs->c);
        return reinterpret_cast<PyObject*>(result);
    }

    template <Op op>
    static PyObject* binary(PyObject* left, PyObject* right) {
        if (!C::check(left)) Py_RETURN_NOTIMPLEMENTED;
        Object* self = C::cast(left);
        PyObject* result = nullptr;
        // The kinds of operand exclude one another; the cheapest test goes first.
        if (C::check(right)) {
            Object* other = C::cast(right);
            if (op != Op::Div || divisors_ok(other->c)) result = make<op>(self, other, 0);
        } else if (El::is_scalar(right)) {
            E s;
            if (El::scalar(right, s) && (op != Op::Div || El::divisor_ok(s))) result = make<op>(self, s, 1);
        } else if constexpr (op == Op::Mul && N < 4) {
            // `*` of the 2D and 3D classes also takes the transform of the dimension.
            result = TimesTransform<N, E>::multiply(self, right);
        } else {
            raise_dispatch(C::Names::operand_message, right);
        }
        if (!result) VORNIK_TRACEBACK(qualname, operator_names[static_cast<int>(op)].binary);
        return result;
    }

    template <Op op>
    static PyObject* inplace(PyObject* left, PyObject* right) {
        if (!C::check(left)) Py_RETURN_NOTIMPLEMENTED;
        Object* self = C::cast(left);
        bool ok = false;
        if (C::check(right)) {
            const Object* other = C::cast(right);
            if ((ok = op != Op::Div || divisors_ok(other->c))) compute<op>(self->c, self->c, other->c);
        } else if (El::is_scalar(right)) {
            E s;
            if ((ok = El::scalar(right, s) && (op != Op::Div || El::divisor_ok(s)))) compute<op>(self->c, self->c, s);
        } else {
            raise_dispatch(C::Names::operand_message, right);
        }
        if (!ok) {
            VORNIK_TRACEBACK(qualname, operator_names[static_cast<int>(op)].inplace);
            return nullptr;
        }
        return Py_NewRef(left);
    }

    static PyObject* negative(PyObject* obj) {
        Object* result = C::alloc();
        if (!result) {
            VORNIK_TRACEBACK(qualname, ".__neg__");
            return nullptr;
        }
        for (int i = 0; i < N; ++i) result->c[i] = El::negate(C::cast(obj)->c[i]);
        return reinterpret_cast<PyObject*>(result);
    }

    static PyObject* positive(PyObject* obj) {
        Object* result = C::alloc();
        if (!result) {
            VORNIK_TRACEBACK(qualname, ".__pos__");
            return nullptr;
        }
        copy_values<N>(result->c, C::cast(obj)->c);
        return reinterpret_cast<PyObject*>(result);
    }

    // Typed operations of the table: with a vector of the class (form 0) or a
    // scalar (form 1), making a new vector or changing self.  They test no
    // operand types; integer division still refuses a zero divisor.
    template <Op op, bool in_place, class Rhs>
    static PyObject* typed(Object* self, Rhs rhs) {
        constexpr int form = std::is_same_v<Rhs, E> ? 1 : 0;
        if constexpr (op == Op::Div) {
            bool ok;
            if constexpr (form == 1)
                ok = El::divisor_ok(rhs);
            else
                ok = divisors_ok(rhs->c);
            if (!ok) {
                const OperatorNames& names = operator_names[static_cast<int>(op)];
                VORNIK_TYPED_TRACEBACK(typename C::Names, in_place ? names.typed_inplace[form] : names.typed[form]);
                return nullptr;
            }
        }
        if constexpr (!in_place) return make<op>(self, rhs, form);
        if constexpr (form == 1)
            compute<op>(self->c, self->c, rhs);
        else
            compute<op>(self->c, self->c, rhs->c);
        return Py_NewRef(reinterpret_cast<PyObject*>(self));
    }

    template <Op op>
    static constexpr void fill_pair(OperatorPair<N, E>& binary_pair, OperatorPair<N, E>& inplace_pair) {
        binary_pair = {&typed<op, false, Object*>, &typed<op, false, E>};
        inplace_pair = {&typed<op, true, Object*>, &typed<op, true, E>};
    }

    static constexpr void fill(VTable<N, E>& t) {
        fill_pair<Op::Add>(t.add, t.iadd);
        fill_pair<Op::Sub>(t.sub, t.isub);
        fill_pair<Op::Mul>(t.mul, t.imul);
        fill_pair<Op::Div>(t.tail.truediv, t.tail.itruediv);
        if constexpr (N < 4) t.tail.___mul___2 = &TimesTransform<N, E>::typed;
    }
};

}  // namespace vornik::vec
