// repr(): the class name and the components in the shape of a call.
#pragma once

#include <Python.h>

#include "../errors.hpp"
#include "../text_buffer.hpp"
#include "object.hpp"

namespace vornik::vec {

template <int N, class E>
struct Repr {
    using C = Class<N, E>;

    static PyObject* repr(PyObject* self) {
        TextBuffer<8 + 4 * text_per_value> text;
        text.append(C::Names::repr_open.view());
        text.append_list(C::cast(self)->c, N);
        text.append(")");
        PyObject* result = text.str();
        if (!result) VORNIK_TRACEBACK(C::Names::qualname.c_str(), ".__repr__");
        return result;
    }

    // __repr__ in the method table, beside the slot.
    static PyObject* repr_method(PyObject* self, PyObject*) { return repr(self); }
};

}  // namespace vornik::vec
