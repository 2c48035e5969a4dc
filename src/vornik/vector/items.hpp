// len(v), v[i], v[i] = value and the refusal of del v[i].  Indices are
// 0..N-1 only, after the 32-bit integer conversion; any other index raises
// the KeyError cached at start-up.
#pragma once

#include <Python.h>

#include "../convert.hpp"
#include "../errors.hpp"
#include "object.hpp"

namespace vornik::vec {

// Items holds the len, getitem and setitem slots of one vector class, using the same `as_int<32>`
// index conversion and the same cached KeyError for reading and writing.
template <int N, class E>
struct Items {
    using C = Class<N, E>;
    static constexpr const char* qualname = C::Names::qualname.c_str();

    static Py_ssize_t length(PyObject*) { return N; }

    // Builds the KeyError text as the class's cached prefix plus the decimal index, so index 5 on
    // a Vec3 gives "Vec3 index out of range: 5"; if either string fails to build, that failure
    // stays the pending error instead.
    static void raise_out_of_range(py_int index) {
        PyObject* number = PyUnicode_FromFormat("%lld", static_cast<long long>(index));
        if (!number) return;
        PyObject* message = PyUnicode_Concat(C::Names::index_prefix.get(), number);
        Py_DECREF(number);
        if (!message) return;
        raise_with(builtin::KeyError, message);
        Py_DECREF(message);
    }

    static PyObject* get(PyObject* self, PyObject* key) {
        py_int index;
        PyObject* result = nullptr;
        if (as_int<32>(key, index)) {
            // Negative indices count nowhere: -1 is simply out of range, unlike a Python list.
            if (index >= 0 && index < N)
                result = to_python(C::cast(self)->c[index]);
            else
                raise_out_of_range(index);
        }
        if (!result) VORNIK_TRACEBACK(qualname, ".__getitem__");
        return result;
    }

    static int set(PyObject* self, PyObject* key, PyObject* value) {
        // A null value is how the mapping slot signals `del v[i]`.
        if (!value) return refuse_item_deletion(Py_TYPE(self));
        py_int index;
        E component;
        // The key converts first and the value only if the key did; both must succeed before the
        // range check, so `v[7] = "x"` reports the value's conversion error, not the KeyError.
        if (as_int<32>(key, index) && Element<E>::component(value, component)) {
            if (index >= 0 && index < N) {
                C::cast(self)->c[index] = component;
                return 0;
            }
            raise_out_of_range(index);
        }
        VORNIK_TRACEBACK(qualname, ".__setitem__");
        return -1;
    }

};

}  // namespace vornik::vec
