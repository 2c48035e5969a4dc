// The typed-operation table of a vector class, in its published slot order:
// the constructor forms, then add, iadd, sub, isub, mul, imul (each with a
// vector of the class and with a scalar), mul with a transform (2D and 3D),
// then truediv and itruediv.
#pragma once

#include <Python.h>

#include "object.hpp"

namespace vornik {
template <int N>
struct TransformObject;  // Transform2D and Transform3D
}

namespace vornik::vec {

// The typed constructor forms: one slot per form of `forms<N>`, in its order
// and with its arguments as parameters (`Construct::fill` checks both).
template <int N, class E>
struct InitForms;

template <class E>
struct InitForms<2, E> {
    using S = Vector<2, E>*;
    void (*___init___0)(S);
    void (*___init___1)(S, E value);
    void (*___init___2)(S, Vector<2, typename Element<E>::Other>* vec);
    void (*___init___3)(S, S xy);
    void (*___init___4)(S, E x, E y);
};

template <class E>
struct InitForms<3, E> {
    using S = Vector<3, E>*;
    using V2 = Vector<2, E>*;
    void (*___init___0)(S);
    void (*___init___1)(S, E value);
    void (*___init___2)(S, Vector<3, typename Element<E>::Other>* vec);
    void (*___init___3)(S, S xyz);
    void (*___init___4)(S, E x, V2 yz);
    void (*___init___5)(S, V2 xy, E z);
    void (*___init___6)(S, E x, E y, E z);
};

template <class E>
struct InitForms<4, E> {
    using S = Vector<4, E>*;
    using V2 = Vector<2, E>*;
    using V3 = Vector<3, E>*;
    void (*___init___0)(S);
    void (*___init___1)(S, E value);
    void (*___init___2)(S, Vector<4, typename Element<E>::Other>* vec);
    void (*___init___3)(S, S xyzw);
    void (*___init___4)(S, E x, V3 yzw);
    void (*___init___5)(S, V2 xy, V2 zw);
    void (*___init___6)(S, V3 xyz, E w);
    void (*___init___7)(S, E x, E y, V2 zw);
    void (*___init___8)(S, E x, V2 yz, E w);
    void (*___init___9)(S, V2 xy, E z, E w);
    void (*___init___10)(S, E x, E y, E z, E w);
};

// One operator's pair of typed operations: with a vector, with a scalar.
template <int N, class E>
struct OperatorPair {
    PyObject* (*with_vector)(Vector<N, E>* self, Vector<N, E>* other);
    PyObject* (*with_scalar)(Vector<N, E>* self, E other);
};

template <int N, class E>
struct Tail {  // 2D and 3D: mul with a transform, then division
    PyObject* (*___mul___2)(Vector<N, E>* self, TransformObject<N>* t);
    OperatorPair<N, E> truediv, itruediv;
};

template <class E>
struct Tail<4, E> {  // 4D: division only
    OperatorPair<4, E> truediv, itruediv;
};

template <int N, class E>
struct VTable {
    InitForms<N, E> init;
    OperatorPair<N, E> add, iadd, sub, isub, mul, imul;
    Tail<N, E> tail;
};

static_assert(sizeof(VTable<2, py_float>) == 22 * sizeof(void*));
static_assert(sizeof(VTable<3, py_int>) == 24 * sizeof(void*));
static_assert(sizeof(VTable<4, py_float>) == 27 * sizeof(void*));

}  // namespace vornik::vec
