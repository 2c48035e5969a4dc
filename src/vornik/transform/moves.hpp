// translate_ip, rotate_ip and scale_ip change the receiver and return it;
// translated, rotated and scaled check the same arguments in the same order,
// then make the same change to a copy.  The rotation is composed after the
// transform, as `t @= rotating(...)` would.
#pragma once

#include <Python.h>

#include "../args.hpp"
#include "../convert.hpp"
#include "../errors.hpp"
#include "construct.hpp"
#include "math2d.hpp"
#include "math3d.hpp"
#include "object.hpp"

namespace vornik::transform {

// The members' traceback names; without the dot, their names in argument
// messages.
namespace move_names {
inline constexpr char translate_ip[] = ".translate_ip", translated[] = ".translated";
inline constexpr char rotate_ip[] = ".rotate_ip", rotated[] = ".rotated";
inline constexpr char scale_ip[] = ".scale_ip", scaled[] = ".scaled";
inline constexpr char translation[] = "translation", scale[] = "scale";
}  // namespace move_names

template <int D>
struct Moves {
    using C = Class<D>;
    using Object = TransformObject<D>;
    using Vec = typename C::Vec;
    using M = Math<D>;
    static constexpr const char* qualname = C::Names::qualname.c_str();

    // What a move changes: the receiver itself, or a new copy of it (null
    // with the copy's entry and the method's when it cannot be made).
    template <bool copying>
    static Object* target(PyObject* self, const char* member) {
        if constexpr (!copying) {
            return C::cast(Py_NewRef(self));
        } else {
            Object* copy = Construct<D>::copy(C::cast(self));
            if (!copy) VORNIK_TRACEBACK(qualname, member);
            return copy;
        }
    }

    // A move by one vector argument: translate or scale.
    template <bool copying, void (*move)(py_float*, const py_float*), const char* parameter, const char* member>
    static PyObject* by_vector(PyObject* self, PyObject* arg) {
        if (!check_argument_type(arg, &Vec::type, parameter)) return nullptr;
        Object* t = target<copying>(self, member);
        if (t) move(t->f, Vec::cast(arg)->c);
        return reinterpret_cast<PyObject*>(t);
    }

    template <bool copying>
    static PyObject* rotate_by(PyObject* self, const py_float (&rotation)[C::fields], const char* member) {
        Object* t = target<copying>(self, member);
        if (t) compose_in_place<D>(t->f, rotation);
        return reinterpret_cast<PyObject*>(t);
    }

    // Transform2D: rotate_ip(rotation), one argument.
    template <bool copying, const char* member>
    static PyObject* rotate_plane(PyObject* self, PyObject* arg) {
        py_float angle;
        if (!as_py_float(arg, angle)) {
            VORNIK_TRACEBACK(qualname, member);
            return nullptr;
        }
        py_float rotation[C::fields] = {};
        M::rotation(rotation, angle);
        return rotate_by<copying>(self, rotation, member);
    }

    // Transform3D: rotate_ip(axis, angle, /); the angle is converted before
    // the axis is tested.
    template <bool copying, const char* member>
    static PyObject* rotate_space(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames) {
        py_float angle;
        if (!check_positional_only_fast(member + 1, kwnames, nargs, 2, 2) || !as_py_float(args[1], angle)) {
            VORNIK_TRACEBACK(qualname, member);
            return nullptr;
        }
        if (!check_argument_type(args[0], &Vec::type, "axis")) return nullptr;
        py_float rotation[C::fields] = {};
        M::rotation(rotation, Vec::cast(args[0])->c, angle);
        return rotate_by<copying>(self, rotation, member);
    }
};

}  // namespace vornik::transform
