// v * t of Vec2, Vec2i (with a Transform2D) and Vec3, Vec3i (with a
// Transform3D), which the vectors' `*` and their typed operation ___mul___2
// call: the point less the transform's origin, times the transposed linear
// part.  The result is always a float vector; integer components convert
// exactly.
#pragma once

#include <Python.h>

#include "../errors.hpp"
#include "../vector/arithmetic.hpp"
#include "object.hpp"
#include "products.hpp"

namespace vornik::vec {

template <int N, class E>
PyObject* TimesTransform<N, E>::multiply(Vector<N, E>* self, PyObject* right) {
    if (transform::Class<N>::check(right)) return typed(self, transform::Class<N>::cast(right));
    raise_dispatch(Class<N, E>::Names::mul_message, right);
    return nullptr;
}

template <int N, class E>
PyObject* TimesTransform<N, E>::typed(Vector<N, E>* self, TransformObject<N>* t) {
    using Names = typename Class<N, E>::Names;
    auto* result = Class<N, py_float>::alloc();
    if (!result) {
        VORNIK_TYPED_TRACEBACK(Names, "___mul___2");
        return nullptr;
    }
    py_float point[N];
    for (int i = 0; i < N; ++i) point[i] = static_cast<py_float>(self->c[i]);
    transform::transposed<N>(result->c, point, t->f);
    return reinterpret_cast<PyObject*>(result);
}

}  // namespace vornik::vec
