// repr(): the class name and the components in the shape of a call, floats
// as Python's own float repr writes the value rounded to double.
#pragma once

#include <Python.h>

#include <charconv>
#include <cstring>

#include "../errors.hpp"
#include "../float_text.hpp"
#include "object.hpp"

namespace vornik::vec {

template <int N, class E>
struct Text {
    using C = Class<N, E>;

    static char* append(char* p, E value) {
        if constexpr (Element<E>::is_float)
            return float_text(p, static_cast<double>(value));
        else
            return std::to_chars(p, p + 24, value).ptr;
    }

    static PyObject* repr(PyObject* self) {
        // Room for the name, four components and the separators.
        char buffer[8 + 4 * (float_text_max + 2)];
        char* p = std::copy_n(C::Names::repr_open.chars, C::Names::repr_open.size, buffer);
        const E* a = C::cast(self)->c;
        for (int i = 0; i < N; ++i) {
            if (i) {
                *p++ = ',';
                *p++ = ' ';
            }
            p = append(p, a[i]);
        }
        *p++ = ')';
        PyObject* result = PyUnicode_FromStringAndSize(buffer, p - buffer);
        if (!result) VORNIK_TRACEBACK(C::Names::qualname.c_str(), ".__repr__");
        return result;
    }

    // __repr__ in the method table, beside the slot.
    static PyObject* repr_method(PyObject* self, PyObject*) { return repr(self); }
};

}  // namespace vornik::vec
