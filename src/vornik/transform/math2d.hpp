// The mathematics only Transform2D has: its determinant and inverse, the
// turn, what translation and scaling do to it, and the rotation angle and
// axis scales that its linear part represents.  Fields: xx, xy, yx, yy, ox,
// oy.
#pragma once

#include <cmath>

#include "products.hpp"

namespace vornik::transform {

template <int D>
struct Math;

template <>
struct Math<2> {
    // xx*yy - xy*yx
    static py_float determinant(const py_float* f) { return f[0] * f[3] - f[1] * f[2]; }

    // One division by the determinant, with no test of it; the new origin is
    // the negated new linear part applied to the old origin.
    static void inverse(py_float* __restrict out, const py_float* f) {
        const py_float i_det = 1 / determinant(f);
        out[0] = f[3] * i_det;
        out[1] = f[1] * -i_det;
        out[2] = f[2] * -i_det;
        out[3] = f[0] * i_det;
        for (int comp = 0; comp < 2; ++comp) out[4 + comp] = -linear<2>(out, f + 4, comp);
    }

    // The linear part of a counter-clockwise turn by `angle` radians.
    static void rotation(py_float* f, py_float angle) {
        py_float s, c;
        sincosl(angle, &s, &c);
        f[0] = c;
        f[1] = s;
        f[2] = -s;
        f[3] = c;
    }

    // Translation replaces the origin; scaling scales the origin too.
    static void translate(py_float* f, const py_float* v) {
        f[4] = v[0];
        f[5] = v[1];
    }
    static void scale(py_float* f, const py_float* s) { scale_columns<2>(f, s, 3); }

    static py_float length(const py_float* column) { return sqrtl(sum_of_products<2>(column, column, 1)); }

    // 1, -1 or 0 by the sign of d; NaN for NaN.
    static py_float sign(py_float d) {
        if (d > 0) return 1;
        if (d < 0) return -1;
        return d == 0 ? 0 : d;
    }

    static py_float scale_x(const py_float* f) { return length(f); }
    // Negative for a reflection, 0 when the columns are parallel.
    static py_float scale_y(const py_float* f) { return sign(determinant(f)) * length(f + 2); }
    // The angle of the x column, from -pi to pi.
    static py_float rotation_angle(const py_float* f) { return atan2l(f[1], f[0]); }

    // The column keeps its direction (reversed for a negative value) and takes
    // the length |value|: each component times value over the old length.
    static void set_length(py_float* column, py_float value) {
        const py_float k = value / length(column);
        column[0] = column[0] * k;
        column[1] = column[1] * k;
    }
    static void set_scale_x(py_float* f, py_float value) { set_length(f, value); }
    static void set_scale_y(py_float* f, py_float value) { set_length(f + 2, value); }

    // The x column turned to `angle`, the y column a quarter turn from it,
    // both with their former scales; the origin stays.
    static void set_rotation_angle(py_float* f, py_float angle) {
        const py_float sx = scale_x(f), sy = scale_y(f);
        rotation(f, angle);
        set_scale_x(f, sx);
        set_scale_y(f, sy);
    }
};

}  // namespace vornik::transform
