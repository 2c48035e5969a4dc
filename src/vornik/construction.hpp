// The two ways into the constructor of a main class: `__init__`, which the
// interpreter's generic type call and a call on a live instance reach, and the
// class's own vectorcall entry, which a call of the class takes.  The entry
// does what the generic call does (allocate as `__new__` does, then
// `__init__`) without the argument tuple and keyword dict it builds.  Both run
// the class's `construct` and fail alike: the same checks in the same order,
// the same messages and the same traceback entry.
#pragma once

#include <Python.h>

#include <cstddef>

#include "args.hpp"
#include "errors.hpp"

namespace vornik {

// `C` is the class (its allocation, `cast` and `Names`); `K::construct(object,
// args, nargs)` fills an instance from at most `max` positional-only arguments,
// or fails with an exception set and the instance unchanged.
template <class C, class K, int max>
struct Construction {
    // __init__(self, p0=None, ..., /)
    static int init(PyObject* self, PyObject* args, PyObject* kwargs) {
        const Py_ssize_t nargs = PyTuple_GET_SIZE(args);
        if (check_positional_only("__init__", kwargs, nargs, 0, max) &&
            K::construct(C::cast(self), &PyTuple_GET_ITEM(args, 0), nargs))
            return 0;
        failed();
        return -1;
    }

    // The class called.  The allocation comes first, as `__new__` comes before
    // `__init__`: without memory the call fails with the interpreter's
    // MemoryError whatever the arguments.  An instance that fails to construct
    // goes back to the freelist through the class's deallocation.
    static PyObject* call(PyObject*, PyObject* const* args, std::size_t nargsf, PyObject* kwnames) {
        auto* self = C::alloc();
        if (!self) return nullptr;
        const Py_ssize_t nargs = PyVectorcall_NARGS(nargsf);
        if (((!kwnames && nargs <= max) || check_positional_only_fast("__init__", kwnames, nargs, 0, max)) &&
            K::construct(self, args, nargs))
            return reinterpret_cast<PyObject*>(self);
        failed();
        Py_DECREF(self);
        return nullptr;
    }

private:
    // The entry of __init__, for both ways in.
    [[gnu::cold, gnu::noinline]] static void failed() { VORNIK_TRACEBACK(C::Names::qualname.c_str(), ".__init__"); }
};

}  // namespace vornik
