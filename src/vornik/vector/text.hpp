// repr(): the class name and the components in the shape of a call, floats
// as Python's own float repr of the value rounded to double.
#pragma once

#include <Python.h>

#include <charconv>
#include <cstring>

#include "../errors.hpp"
#include "object.hpp"

namespace vornik::vec {

template <int N, class E>
struct Text {
    using C = Class<N, E>;

    // Appends one component's text at `p`; null on failure.
    static char* append(char* p, E value) {
        if constexpr (Element<E>::is_float) {
            char* text = PyOS_double_to_string(static_cast<double>(value), 'r', 0, Py_DTSF_ADD_DOT_0, nullptr);
            if (!text) return nullptr;
            const std::size_t n = std::strlen(text);
            std::memcpy(p, text, n);
            PyMem_Free(text);
            return p + n;
        } else {
            return std::to_chars(p, p + 24, value).ptr;
        }
    }

    static PyObject* repr(PyObject* self) {
        // Room for the name, four components of at most 24 characters each
        // and the separators.
        char buffer[160];
        char* p = std::copy_n(C::Names::repr_open.chars, C::Names::repr_open.size, buffer);
        const E* a = C::cast(self)->c;
        for (int i = 0; i < N && p; ++i) {
            if (i) {
                *p++ = ',';
                *p++ = ' ';
            }
            p = append(p, a[i]);
        }
        PyObject* result = nullptr;
        if (p) {
            *p++ = ')';
            result = PyUnicode_FromStringAndSize(buffer, p - buffer);
        }
        if (!result) VORNIK_TRACEBACK(C::Names::qualname.c_str(), ".__repr__");
        return result;
    }

    // __repr__ in the method table, beside the slot.
    static PyObject* repr_method(PyObject* self, PyObject*) { return repr(self); }
};

}  // namespace vornik::vec
