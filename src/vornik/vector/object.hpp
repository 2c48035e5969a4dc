// Layout of vectors and their iterators, the per-class statics (type object,
// typed-operation table, freelist) and allocation.
#pragma once

#include <Python.h>

#include <cstdint>

#include "../freelist.hpp"
#include "../scalar.hpp"
#include "element.hpp"
#include "names.hpp"

namespace vornik::vec {

template <int N, class E>
struct VTable;

// A vector: the object header, the table pointer, the components x, y, z, w
// (as far as the dimension goes).
template <int N, class E>
struct Vector {
    PyObject_HEAD
    const VTable<N, E>* vtab;
    E c[N];
};

// An iterator: a copy of the components and the position of the next one.
template <int N, class E>
struct Iterator {
    PyObject_HEAD
    E c[N];
    std::int16_t index;
};

inline constexpr int vector_freelist_size = 4096;
inline constexpr int iterator_freelist_size = 8;

// The statics of one vector class and its iterator class.
template <int N, class E>
struct Class : Allocation<Class<N, E>, Vector<N, E>, vector_freelist_size> {
    using Object = Vector<N, E>;
    using Iter = Iterator<N, E>;
    using Names = vec::Names<N, E>;

    static PyTypeObject type;
    static PyTypeObject iter_type;
    static VTable<N, E> table;
    static inline Freelist<Iter, iterator_freelist_size> iter_freelist;
};

// The class of the same dimension with the other element kind.
template <int N, class E>
using OtherKind = Class<N, typename Element<E>::Other>;

// Defined with the type objects (vectors.cpp); the property tables and the
// transforms refer to them.
extern template struct Class<2, py_float>;
extern template struct Class<3, py_float>;
extern template struct Class<4, py_float>;
extern template struct Class<2, py_int>;
extern template struct Class<3, py_int>;
extern template struct Class<4, py_int>;

}  // namespace vornik::vec
