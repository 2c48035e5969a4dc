// t * v, t @ u, t @= u, ~t and t(x), and the typed operations behind them:
// the affine map of a point component by component, application to a
// vector and composition with a transform.
//
// The binary slots act only with the transform on the left; a right operand
// of another class fails the typed-argument test (no NotImplemented).
#pragma once

#include <Python.h>

#include "../args.hpp"
#include "../errors.hpp"
#include "math2d.hpp"
#include "math3d.hpp"
#include "object.hpp"
#include "table.hpp"

namespace vornik::transform {

template <int D>
struct Operators {
    using C = Class<D>;
    using Object = TransformObject<D>;
    using Vec = typename C::Vec;
    using Point = typename Vec::Object;
    static constexpr const char* qualname = C::Names::qualname.c_str();

    // New objects, or null with MemoryError and no entry.
    static Point* applied(const Object* t, const Point* v) {
        Point* result = Vec::alloc();
        if (result) apply<D>(result->c, t->f, v->c);
        return result;
    }
    static Object* composed(const Object* outer, const Object* inner) {
        Object* result = C::alloc();
        if (result) compose<D>(result->f, outer->f, inner->f);
        return result;
    }

    static PyObject* finish(void* result, const char* member) {
        if (!result) VORNIK_TRACEBACK(qualname, member);
        return static_cast<PyObject*>(result);
    }

    static PyObject* multiply(PyObject* left, PyObject* right) {
        if (!C::check(left)) Py_RETURN_NOTIMPLEMENTED;
        if (!check_argument_type(right, &Vec::type, "other")) return nullptr;
        return finish(applied(C::cast(left), Vec::cast(right)), ".__mul__");
    }

    static PyObject* matmul(PyObject* left, PyObject* right) {
        if (!C::check(left)) Py_RETURN_NOTIMPLEMENTED;
        if (!check_argument_type(right, &C::type, "other")) return nullptr;
        return finish(composed(C::cast(left), C::cast(right)), ".__matmul__");
    }

    // t @= u: t applies its old self first, then u.
    static PyObject* imatmul(PyObject* self, PyObject* other) {
        if (!check_argument_type(other, &C::type, "other")) return nullptr;
        compose_in_place<D>(C::cast(self)->f, C::cast(other)->f);
        return Py_NewRef(self);
    }

    static PyObject* invert(PyObject* self) {
        Object* result = C::alloc();
        if (result) Math<D>::inverse(result->f, C::cast(self)->f);
        return finish(result, ".__invert__");
    }

    // The typed operations ___call___0 and ___call___1, which __call__ uses too.
    static PyObject* call_vector(Object* self, Point* other) {
        Point* result = applied(self, other);
        if (!result) VORNIK_TYPED_TRACEBACK(typename C::Names, "___call___0");
        return reinterpret_cast<PyObject*>(result);
    }
    static PyObject* call_transform(Object* self, Object* other) {
        Object* result = composed(self, other);
        if (!result) VORNIK_TYPED_TRACEBACK(typename C::Names, "___call___1");
        return reinterpret_cast<PyObject*>(result);
    }

    // t(x): t * x for a vector, t @ x for a transform.
    static PyObject* call(PyObject* self, PyObject* args, PyObject* kwargs) {
        const Py_ssize_t nargs = PyTuple_GET_SIZE(args);
        PyObject* result = nullptr;
        if (check_positional_only("__call__", kwargs, nargs, 1, 1)) {
            PyObject* x = PyTuple_GET_ITEM(args, 0);
            if (Vec::check(x)) {
                result = call_vector(C::cast(self), Vec::cast(x));
            } else if (C::check(x)) {
                result = call_transform(C::cast(self), C::cast(x));
            } else {
                raise_dispatch(C::Names::call_message, x);
            }
        }
        return finish(result, ".__call__");
    }

    // tdotx, mulx and their twins: one component of the linear or affine map.
    template <int Comp, class... Values>
    static py_float typed_linear(Object* self, Values... p) {
        const py_float point[] = {p...};
        return linear<D>(self->f, point, Comp);
    }
    template <int Comp, class... Values>
    static py_float typed_affine(Object* self, Values... p) {
        const py_float point[] = {p...};
        return affine<D>(self->f, point, Comp);
    }
    static py_float typed_determinant(Object* self) { return Math<D>::determinant(self->f); }

    static constexpr void fill(VTable<D>& t) {
        t.maps.tdotx = &typed_linear<0>;
        t.maps.mulx = &typed_affine<0>;
        t.maps.tdoty = &typed_linear<1>;
        t.maps.muly = &typed_affine<1>;
        if constexpr (D == 3) {
            t.maps.tdotz = &typed_linear<2>;
            t.maps.mulz = &typed_affine<2>;
        }
        t.___call___0 = &call_vector;
        t.___call___1 = &call_transform;
        t._determinant = &typed_determinant;
    }
};

}  // namespace vornik::transform
