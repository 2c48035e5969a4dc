// The typed-operation table of a transform class, in its published slot
// order: identity, the constructor forms, copy, the linear and affine maps
// of a point one component at a time, application to a vector and to a
// transform, the determinant, and for Transform2D the rotation and scale
// accessors.
#pragma once

#include <Python.h>

#include <cstddef>
#include <utility>

#include "object.hpp"

namespace vornik::transform {

// R (*)(S, py_float, ... K times) and R (*)(S, V, ... K times).
template <class R, class S, class Arg, class Seq>
struct RepeatedFn;
template <class R, class S, class Arg, std::size_t... I>
struct RepeatedFn<R, S, Arg, std::index_sequence<I...>> {
    template <std::size_t>
    using arg = Arg;
    using type = R (*)(S, arg<I>...);
};
template <class R, class S, class Arg, int K>
using Repeated = typename RepeatedFn<R, S, Arg, std::make_index_sequence<K>>::type;

template <int D>
struct PointMaps;

// tdotx: x*xx + y*yx; mulx: the same plus ox; and so on for y (and z).
template <>
struct PointMaps<2> {
    using Fn = Repeated<py_float, TransformObject<2>*, py_float, 2>;
    Fn tdotx, mulx, tdoty, muly;
};

template <>
struct PointMaps<3> {
    using Fn = Repeated<py_float, TransformObject<3>*, py_float, 3>;
    Fn tdotx, mulx, tdoty, muly, tdotz, mulz;
};

template <int D>
struct TableCommon {
    using S = TransformObject<D>*;
    using V = vec::Vector<D, py_float>*;
    void (*identity)(S);
    void (*___init___0)(S);
    Repeated<void, S, py_float, D*(D + 1)> ___init___1;  // every field
    Repeated<void, S, V, D + 1> ___init___2;             // every column
    void (*___init___3)(S, S transform);
    PyObject* (*copy)(S);
    PointMaps<D> maps;
    PyObject* (*___call___0)(S, V other);
    PyObject* (*___call___1)(S, S other);
    py_float (*_determinant)(S);
};

template <int D>
struct VTable : TableCommon<D> {};

template <>
struct VTable<2> : TableCommon<2> {
    py_float (*get_rotation)(S);
    void (*set_rotation)(S, py_float rotation);
    py_float (*get_scale_x)(S);
    py_float (*get_scale_y)(S);
    void (*set_scale_x)(S, py_float value);
    void (*set_scale_y)(S, py_float value);
};

static_assert(sizeof(VTable<2>) == 19 * sizeof(void*));
static_assert(sizeof(VTable<3>) == 15 * sizeof(void*));

}  // namespace vornik::transform
