// The static constructors translating, rotating and scaling: a new transform
// of one elementary move, the optional origin a translation after it (not a
// pivot).  Start-up makes them static methods, so they receive no object.
#pragma once

#include <Python.h>

#include "../args.hpp"
#include "../convert.hpp"
#include "../errors.hpp"
#include "math2d.hpp"
#include "math3d.hpp"
#include "object.hpp"

namespace vornik::transform {

template <int D>
struct Statics {
    using C = Class<D>;
    using Object = TransformObject<D>;
    using Vec = typename C::Vec;
    using M = Math<D>;
    static constexpr const char* qualname = C::Names::qualname.c_str();

    static inline const Name* const origin_name[] = {&k::origin};
    // rotating(rotation, /, origin=None) in 2D, rotating(axis, angle, /,
    // origin=None) in 3D; scaling(scale, /, origin=None).
    static constexpr Signature rotating_signature{"rotating", D - 1, D - 1, D, origin_name};
    static constexpr Signature scaling_signature{"scaling", 1, 1, 2, origin_name};

    // The origin argument: absent or None means none; else exactly a vector.
    static bool origin_argument(PyObject* arg, const py_float*& origin) {
        origin = nullptr;
        if (!arg || arg == Py_None) return true;
        if (!check_argument_type(arg, &Vec::type, "origin")) return false;
        origin = Vec::cast(arg)->c;
        return true;
    }

    // Kept out of line.  An x87 value cannot stay in a register across a
    // call; with a call on this path the compiler keeps rotating's angle in
    // memory from its conversion on and hands it to the C library from
    // there, rather than holding it in a register and spilling and reloading
    // it around the allocation, which measured some ten per cent slower.
    [[gnu::noinline]] static void set_origin(Object* t, const py_float* origin) {
        copy_values<D>(t->column(D), origin);
    }

    // A new zero transform, its origin column set when one is given.
    static Object* make(const py_float* origin, const char* member) {
        Object* t = C::alloc();
        if (!t) {
            VORNIK_TRACEBACK(qualname, member);
            return nullptr;
        }
        if (origin) set_origin(t, origin);
        return t;
    }

    // translating(translation, /): the identity, then translate_ip.
    static PyObject* translating(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
        if (!check_positional_only_fast("translating", kwnames, nargs, 1, 1)) {
            VORNIK_TRACEBACK(qualname, ".translating");
            return nullptr;
        }
        if (!check_argument_type(args[0], &Vec::type, "translation")) return nullptr;
        Object* t = make(nullptr, ".translating");
        if (!t) return nullptr;
        identity<D>(t->f);
        M::translate(t->f, Vec::cast(args[0])->c);
        return reinterpret_cast<PyObject*>(t);
    }

    // The angle is converted before any vector argument is tested.
    static PyObject* rotating(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
        PyObject* values[D];
        py_float angle;
        if (!parse_arguments(rotating_signature, args, nargs, kwnames, values) ||
            !as_py_float(values[D - 2], angle)) {
            VORNIK_TRACEBACK(qualname, ".rotating");
            return nullptr;
        }
        if constexpr (D == 3)
            if (!check_argument_type(values[0], &Vec::type, "axis")) return nullptr;
        const py_float* origin;
        if (!origin_argument(values[D - 1], origin)) return nullptr;
        Object* t = make(origin, ".rotating");
        if (!t) return nullptr;
        if constexpr (D == 2)
            M::rotation(t->f, angle);
        else
            M::rotation(t->f, Vec::cast(values[0])->c, angle);
        return reinterpret_cast<PyObject*>(t);
    }

    // The diagonal from `scale`, every other linear field zero.
    static PyObject* scaling(PyObject*, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
        PyObject* values[2];
        if (!parse_arguments(scaling_signature, args, nargs, kwnames, values)) {
            VORNIK_TRACEBACK(qualname, ".scaling");
            return nullptr;
        }
        const py_float* origin;
        if (!check_argument_type(values[0], &Vec::type, "scale") || !origin_argument(values[1], origin))
            return nullptr;
        Object* t = make(origin, ".scaling");
        if (!t) return nullptr;
        const py_float* s = Vec::cast(values[0])->c;
        for (int k = 0; k < D; ++k) t->f[k * D + k] = s[k];
        return reinterpret_cast<PyObject*>(t);
    }
};

}  // namespace vornik::transform
