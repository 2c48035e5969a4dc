// The component properties x, y, z, w of vectors and of their iterators.
#pragma once

#include <Python.h>

#include "../convert.hpp"
#include "../errors.hpp"
#include "element.hpp"

namespace vornik::vec {

inline constexpr const char* component_names[] = {"x", "y", "z", "w"};
inline constexpr const char* component_get[] = {".x.__get__", ".y.__get__", ".z.__get__", ".w.__get__"};
inline constexpr const char* component_set[] = {".x.__set__", ".y.__set__", ".z.__set__", ".w.__set__"};

// Property I of an object type T whose components are the array `c`;
// `qualname` names the class in traceback entries.
template <class T, class E, int I, const auto& Qualname>
struct Component {
    static PyObject* get(PyObject* self, void*) {
        PyObject* result = to_python(reinterpret_cast<T*>(self)->c[I]);
        if (!result) VORNIK_TRACEBACK(Qualname.c_str(), component_get[I]);
        return result;
    }

    static int set(PyObject* self, PyObject* value, void*) {
        if (!value) return refuse_property_deletion();
        E component;
        if (!Element<E>::component(value, component)) {
            VORNIK_TRACEBACK(Qualname.c_str(), component_set[I]);
            return -1;
        }
        reinterpret_cast<T*>(self)->c[I] = component;
        return 0;
    }

    static constexpr PyGetSetDef def() {
        return {component_names[I], &get, &set, nullptr, nullptr};
    }
};

}  // namespace vornik::vec
