// A stack of released instances of one class, reused by its allocations,
// and the allocation of the main classes built on it.
//
// An allocation for a requested type with the class's instance size takes the
// most recently released object, zeroes it and initialises its header; any
// other request goes to the type's own allocator.  Release pushes while there
// is room and frees otherwise.  The stack is never trimmed.
//
// When the stack is empty and the type's allocator is the interpreter's
// generic one (for a type without collector header or items), its steps are
// written out here: object memory, zero fill, header.  The result is the
// same, without the generic routine's size arithmetic and its library call to
// fill the block, which is what a burst of allocations beyond the stack (a
// zip over many vectors, say) spends most of its allocation time on.
#pragma once

#include <Python.h>

#include <cstddef>
#include <cstdint>
#include <utility>

#include <emmintrin.h>

namespace vornik {

template <class Object, int Capacity>
class Freelist {
public:
    // A zeroed instance of `requested`, or null with MemoryError set.
    PyObject* allocate(PyTypeObject* requested) {
        if (requested->tp_basicsize == static_cast<Py_ssize_t>(sizeof(Object)) && count_ > 0)
            return prepare(items_[--count_], requested);
        return allocate_fresh(requested);
    }

    void release(PyObject* obj) {
        PyTypeObject* type = Py_TYPE(obj);
        if (type->tp_basicsize == static_cast<Py_ssize_t>(sizeof(Object)) && count_ < Capacity) {
            items_[count_++] = obj;
        } else {
            type->tp_free(obj);
        }
    }

private:
    // Zeroes what follows the header with vector stores written out one by
    // one, then sets the header as PyObject_Init does, without the extra call:
    // the type and a new reference count, which also tells a running
    // tracemalloc.  A memset or a copy from a zero object would leave the
    // choice of instructions to the compiler, which in a block it guesses to
    // be rare picks `rep stos` or `rep movs`, whose start-up costs more than
    // the whole fill.  Every class is a static type and final, so `requested`
    // is always one: no reference to it is taken, and `release` gives none back.
    // _Py_NewReference, though private, is the step PyObject_Init itself
    // takes for the count.  PyObject_Init, the public way, is a call of its own
    // that tests for a null object and a heap type before making that same
    // call: a dozen or so instructions more on every allocation.
    static PyObject* prepare(PyObject* obj, PyTypeObject* requested) {
        constexpr std::size_t head = sizeof(PyObject);
        constexpr std::size_t body = sizeof(Object) - head;
        static_assert(body % 8 == 0);
        char* start = reinterpret_cast<char*>(obj) + head;
        zero_blocks(start, std::make_index_sequence<body / 16>{});
        if constexpr (body % 16 != 0)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(start + body - 8), _mm_setzero_si128());
        Py_SET_TYPE(obj, requested);
        _Py_NewReference(obj);
        return obj;
    }
    template <std::size_t... I>
    static void zero_blocks(char* start, std::index_sequence<I...>) {
        (_mm_storeu_si128(reinterpret_cast<__m128i*>(start + 16 * I), _mm_setzero_si128()), ...);
    }

    // The allocation when the stack has nothing to give; kept out of line so
    // that the stack path stays small where it is inlined.
    [[gnu::noinline]] static PyObject* allocate_fresh(PyTypeObject* requested) {
        if (requested->tp_basicsize == static_cast<Py_ssize_t>(sizeof(Object)) &&
            requested->tp_alloc == PyType_GenericAlloc && !PyType_IS_GC(requested)) {
            void* memory = PyObject_Malloc(sizeof(Object));
            return memory ? prepare(static_cast<PyObject*>(memory), requested) : PyErr_NoMemory();
        }
        return requested->tp_alloc(requested, 0);
    }

    PyObject* items_[Capacity];
    std::int32_t count_ = 0;
};

// The allocation of a main class `Derived`, whose statics `type` and `table`
// are its type object and typed-operation table, and whose instances
// (`Object`) point to that table as `vtab`.
template <class Derived, class Object, int Capacity>
struct Allocation {
    static inline Freelist<Object, Capacity> freelist;

    static bool check(PyObject* obj) { return Py_IS_TYPE(obj, &Derived::type); }
    static Object* cast(PyObject* obj) { return reinterpret_cast<Object*>(obj); }

    // A new zero instance with its table pointer set, or null with MemoryError.
    static Object* alloc_for(PyTypeObject* requested) {
        auto* obj = reinterpret_cast<Object*>(freelist.allocate(requested));
        if (obj) obj->vtab = &Derived::table;
        return obj;
    }
    static Object* alloc() { return alloc_for(&Derived::type); }
};

}  // namespace vornik
