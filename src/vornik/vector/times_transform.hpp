// v * t of Vec2, Vec2i (with a Transform2D) and Vec3, Vec3i (with a
// Transform3D): the point less the transform's origin, times the transposed
// linear part.  The result is always a float vector; integer components
// convert exactly.
#pragma once

#include <Python.h>

#include "../errors.hpp"
#include "../transform/object.hpp"
#include "object.hpp"

namespace vornik::vec {

template <int N, class E>
struct TimesTransform {
    using Transform = transform::Class<N>;
    using Result = Class<N, py_float>;
    using Names = typename Class<N, E>::Names;

    static bool check(PyObject* obj) { return Transform::check(obj); }

    // The typed operation ___mul___2, which the operator uses too.
    static PyObject* typed(Vector<N, E>* self, TransformObject<N>* t) {
        auto* result = Result::alloc();
        if (!result) {
            VORNIK_TYPED_TRACEBACK(Names, "___mul___2");
            return nullptr;
        }
        py_float point[N];
        for (int i = 0; i < N; ++i) point[i] = static_cast<py_float>(self->c[i]);
        transform::transposed<N>(result->c, point, t->f);
        return reinterpret_cast<PyObject*>(result);
    }
};

}  // namespace vornik::vec
