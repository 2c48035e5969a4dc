// Iteration: v.__iter__ copies the components into a small iterator object
// that yields them in order.  Any position outside 0..N-1 is the end.
#pragma once

#include <Python.h>

#include <cstdint>

#include "../args.hpp"
#include "../constants.hpp"
#include "../convert.hpp"
#include "../errors.hpp"
#include "object.hpp"

namespace vornik::vec {

template <int N, class E>
struct Iteration {
    using C = Class<N, E>;
    using Iter = Iterator<N, E>;
    static constexpr const char* iter_qualname = C::Names::iter_qualname.c_str();

    static PyObject* iter_new(PyTypeObject* type, PyObject*, PyObject*) {
        return C::iter_freelist.allocate(type);
    }

    static void iter_dealloc(PyObject* obj) { C::iter_freelist.release(obj); }

    // Vector.__iter__
    static PyObject* iter(PyObject* self) {
        auto* it = reinterpret_cast<Iter*>(C::iter_freelist.allocate(&C::iter_type));
        if (!it) {
            VORNIK_TRACEBACK(C::Names::qualname.c_str(), ".__iter__");
            return nullptr;
        }
        copy_values<N>(it->c, C::cast(self)->c);
        return reinterpret_cast<PyObject*>(it);
    }

    // The next component, or null without an exception at the end.
    static PyObject* step(PyObject* self) {
        auto* it = reinterpret_cast<Iter*>(self);
        const int k = it->index;
        if (k < 0 || k >= N) return nullptr;
        it->index = static_cast<std::int16_t>(k + 1);
        PyObject* result = to_python(it->c[k]);
        if (!result) VORNIK_TRACEBACK(iter_qualname, ".__next__");
        return result;
    }

    // __next__() in the method table raises StopIteration itself.
    static PyObject* next_method(PyObject* self, PyObject*) {
        PyObject* result = step(self);
        if (!result && !PyErr_Occurred()) PyErr_SetNone(PyExc_StopIteration);
        return result;
    }

    static PyObject* length_hint(PyObject*, PyObject* const*, Py_ssize_t nargs, PyObject* kwnames) {
        if (!check_no_arguments("__length_hint__", nargs, kwnames)) return nullptr;
        return Py_NewRef(int_constant<N>.get());
    }
};

}  // namespace vornik::vec
