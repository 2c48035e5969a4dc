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
struct Class {
    using Object = Vector<N, E>;
    using Iter = Iterator<N, E>;
    using Names = vec::Names<N, E>;

    static PyTypeObject type;
    static PyTypeObject iter_type;
    static VTable<N, E> table;
    static inline Freelist<Object, vector_freelist_size> freelist;
    static inline Freelist<Iter, iterator_freelist_size> iter_freelist;

    static bool check(PyObject* obj) { return Py_IS_TYPE(obj, &type); }
    static Object* cast(PyObject* obj) { return reinterpret_cast<Object*>(obj); }

    // A new zero vector with its table pointer set, or null with MemoryError.
    static Object* alloc_for(PyTypeObject* requested) {
        auto* obj = reinterpret_cast<Object*>(freelist.allocate(requested));
        if (obj) obj->vtab = &table;
        return obj;
    }
    static Object* alloc() { return alloc_for(&type); }
};

// The class of the same dimension with the other element kind.
template <int N, class E>
using OtherKind = Class<N, typename Element<E>::Other>;

}  // namespace vornik::vec
