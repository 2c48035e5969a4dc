// The properties: the columns x, y, (z,) origin, the determinant, and for
// Transform2D the rotation angle and the axis scales its linear part
// represents; and the rotation and scale operations of Transform2D's table.
#pragma once

#include <Python.h>

#include <array>

#include "../convert.hpp"
#include "../errors.hpp"
#include "../vector/components.hpp"
#include "math2d.hpp"
#include "math3d.hpp"
#include "object.hpp"
#include "table.hpp"

namespace vornik::transform {

// The traceback member name for the origin column; the axis columns take theirs from
// `vec::component_get`.
inline constexpr const char* origin_get = ".origin.__get__";

template <int D>
struct Properties {
    using C = Class<D>;
    using Object = TransformObject<D>;
    using Vec = typename C::Vec;
    using M = Math<D>;
    static constexpr const char* qualname = C::Names::qualname.c_str();

    // Column K: a new vector holding it, full precision.
    template <int K>
    static PyObject* get_column(PyObject* self, void*) {
        // A fresh vector on every read, so changing it never changes the transform.
        auto* v = Vec::alloc();
        if (!v) {
            // The entry is named after the column: `component_get[K]` for an axis (K < D) and
            // `origin_get` for K == D.
            VORNIK_TRACEBACK(qualname, K < D ? vec::component_get[K] : origin_get);
            return nullptr;
        }
        // Column K starts at field K * D. For D = 2 and K = 2 this is f + 4, the fields `ox` and
        // `oy`. Unlike `t[i]` in 3D, no rounding through double happens here.
        copy_values<D>(v->c, C::cast(self)->column(K));
        return reinterpret_cast<PyObject*>(v);
    }

    template <int K>
    static int set_column(PyObject* self, PyObject* value, void*) {
        // A null value means `del t.x` or similar, which is refused.
        if (!value) return refuse_property_deletion();
        if (!check_argument_type(value, &Vec::type, "value")) return -1;
        // Only column K is overwritten; the other columns and the origin keep their values.
        copy_values<D>(C::cast(self)->column(K), Vec::cast(value)->c);
        return 0;
    }

    // Converts an 80-bit result to a Python object; if that conversion fails, the getter's
    // traceback entry is added.
    static PyObject* leave(py_float value, const char* member) {
        PyObject* result = to_python(value);
        if (!result) VORNIK_TRACEBACK(qualname, member);
        return result;
    }

    // Read-only, because its entry in `table()` has no setter.
    static PyObject* determinant(PyObject* self, void*) {
        return leave(M::determinant(C::cast(self)->f), ".determinant.__get__");
    }

    // Transform2D only.
    static PyObject* get_rotation(PyObject* self, void*) {
        return leave(M::rotation_angle(C::cast(self)->f), ".rotation.__get__");
    }
    static int set_rotation(PyObject* self, PyObject* value, void*) {
        if (!value) return refuse_property_deletion();
        py_float angle;
        // The value is converted before the transform is touched, so a failed conversion leaves
        // the fields unchanged.
        if (!as_py_float(value, angle)) {
            VORNIK_TRACEBACK(qualname, ".rotation.__set__");
            return -1;
        }
        M::set_rotation_angle(C::cast(self)->f, angle);
        return 0;
    }
    static PyObject* get_scale(PyObject* self, void*) {
        auto* v = Vec::alloc();
        if (!v) {
            VORNIK_TRACEBACK(qualname, ".scale.__get__");
            return nullptr;
        }
        const py_float* f = C::cast(self)->f;
        // Each component is computed from the same unchanged fields.
        v->c[0] = M::scale_x(f);
        v->c[1] = M::scale_y(f);
        return reinterpret_cast<PyObject*>(v);
    }
    // The y scale is applied as given, without the sign of the determinant.
    static int set_scale(PyObject* self, PyObject* value, void*) {
        if (!value) return refuse_property_deletion();
        // Only a vector of this class's own dimension is accepted; nothing is written if the check
        // fails.
        if (!check_argument_type(value, &Vec::type, "value")) return -1;
        const py_float* s = Vec::cast(value)->c;
        // The x scale is set first and the y scale second, both on the same fields, so the y step
        // sees the already changed x scale.
        M::set_scale_x(C::cast(self)->f, s[0]);
        M::set_scale_y(C::cast(self)->f, s[1]);
        return 0;
    }

    template <int K>
    static constexpr PyGetSetDef column() {
        // These arrays are used only when K < D; K == D names the origin. In 2D, `column<2>` is
        // therefore the origin, while in 3D it is z.
        constexpr const char* names[] = {"x", "y", "z"};
        constexpr const char* docs[] = {"Base vector X.", "Base vector Y.", "Base vector Z."};
        return {K < D ? names[K] : "origin", &get_column<K>, &set_column<K>, K < D ? docs[K] : "Origin vector.",
                nullptr};
    }

    // x, y, (z,) origin, determinant (, rotation, scale), and the sentinel.
    static constexpr auto table() {
        constexpr PyGetSetDef det{"determinant", &determinant, nullptr, "Compute the determinant of the matrix.",
                                  nullptr};
        // The 2D table has three columns, the determinant, rotation, scale and the zeroed
        // sentinel: 7 entries. The 3D table has four columns, the determinant and the sentinel: 6
        // entries.
        if constexpr (D == 2)
            return std::array<PyGetSetDef, 7>{
                column<0>(), column<1>(), column<2>(), det,
                PyGetSetDef{"rotation", &get_rotation, &set_rotation,
                            "Get the rotation angle this transform represents.", nullptr},
                PyGetSetDef{"scale", &get_scale, &set_scale,
                            "Get the scaling transformation this transform represents.", nullptr},
                PyGetSetDef{}};
        else
            return std::array<PyGetSetDef, 6>{column<0>(), column<1>(), column<2>(), column<3>(), det,
                                              PyGetSetDef{}};
    }

    // The rotation and scale operations of Transform2D's table.
    static py_float typed_get_rotation(Object* self) { return M::rotation_angle(self->f); }
    // These are the table's typed entries: no Python conversion and no traceback, only the same
    // Math calls that the properties use.
    static void typed_set_rotation(Object* self, py_float rotation) { M::set_rotation_angle(self->f, rotation); }
    static py_float typed_get_scale_x(Object* self) { return M::scale_x(self->f); }
    static py_float typed_get_scale_y(Object* self) { return M::scale_y(self->f); }
    static void typed_set_scale_x(Object* self, py_float value) { M::set_scale_x(self->f, value); }
    static void typed_set_scale_y(Object* self, py_float value) { M::set_scale_y(self->f, value); }

    static constexpr void fill(VTable<D>& t) {
        // A 3D table is left exactly as it was, because these six entries are set only in 2D.
        if constexpr (D == 2) {
            t.get_rotation = &typed_get_rotation;
            t.set_rotation = &typed_set_rotation;
            t.get_scale_x = &typed_get_scale_x;
            t.get_scale_y = &typed_get_scale_y;
            t.set_scale_x = &typed_set_scale_x;
            t.set_scale_y = &typed_set_scale_y;
        }
    }
};

}  // namespace vornik::transform
