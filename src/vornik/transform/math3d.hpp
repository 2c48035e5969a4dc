// The mathematics only Transform3D has: its determinant and inverse, the
// rotation about an axis, and what translation and scaling do to it.
// Fields: xx, xy, xz, yx, yy, yz, zx, zy, zz, ox, oy, oz.
#pragma once

#include <cmath>

#include "products.hpp"

namespace vornik::transform {

template <int D>
struct Math;

template <>
struct Math<3> {
    enum : int { xx, xy, xz, yx, yy, yz, zx, zy, zz, ox, oy, oz };

    // The expansion along the x column.
    static py_float determinant(const py_float* f) {
        return ((f[yy] * f[zz] - f[yz] * f[zy]) * f[xx] - (f[zz] * f[xy] - f[zy] * f[xz]) * f[yx]) +
               (f[yz] * f[xy] - f[yy] * f[xz]) * f[zx];
    }

    // The cofactors over the determinant, with no test of it; the new origin
    // is the negated new linear part applied to the old origin.
    static void inverse(py_float* __restrict out, const py_float* f) {
        const py_float cox = f[yy] * f[zz] - f[yz] * f[zy];
        const py_float coy = f[zy] * f[xz] - f[zz] * f[xy];
        const py_float coz = f[xy] * f[yz] - f[xz] * f[yy];
        const py_float det = (f[xx] * cox + f[yx] * coy) + f[zx] * coz;
        const py_float i_det = 1 / det;
        out[xx] = cox * i_det;
        out[xy] = coy * i_det;
        out[xz] = coz * i_det;
        out[yx] = (f[zx] * f[yz] - f[yx] * f[zz]) * i_det;
        out[yy] = (f[zz] * f[xx] - f[zx] * f[xz]) * i_det;
        out[yz] = (f[xz] * f[yx] - f[yz] * f[xx]) * i_det;
        out[zx] = (f[yx] * f[zy] - f[zx] * f[yy]) * i_det;
        out[zy] = (f[zx] * f[xy] - f[zy] * f[xx]) * i_det;
        out[zz] = (f[yy] * f[xx] - f[xy] * f[yx]) * i_det;
        for (int comp = 0; comp < 3; ++comp) out[ox + comp] = -linear<3>(out, f + ox, comp);
    }

    // The linear part of a right-handed rotation by `angle` radians about
    // `axis` (not normalised), by Rodrigues' formula.  The diagonal is 80-bit;
    // the six other terms are computed in double precision.
    static void rotation(py_float* f, const py_float* axis, py_float angle) {
        py_float s, c;
        sincosl(angle, &s, &c);
        for (int i = 0; i < 3; ++i) {
            const py_float square = axis[i] * axis[i];
            f[4 * i] = square + (1 - square) * c;
        }
        const double t = static_cast<double>(1 - c);
        // minus = D(a*b)*t - D(c*s), plus = D(a*b)*t + D(c*s), in double.
        auto pair = [t, s](py_float a, py_float b, py_float other, py_float& minus, py_float& plus) {
            const double xyzt = static_cast<double>(a * b) * t;
            const double zyxs = static_cast<double>(other * s);
            minus = xyzt - zyxs;
            plus = xyzt + zyxs;
        };
        const py_float ax = axis[0], ay = axis[1], az = axis[2];
        pair(ax, ay, az, f[yx], f[xy]);
        pair(ax, az, ay, f[xz], f[zx]);
        pair(ay, az, ax, f[zy], f[yz]);
    }

    // Translation moves the origin; scaling leaves it.
    static void translate(py_float* f, const py_float* v) {
        for (int i = 0; i < 3; ++i) f[ox + i] = f[ox + i] + v[i];
    }
    static void scale(py_float* f, const py_float* s) { scale_columns<3>(f, s, 3); }
};

}  // namespace vornik::transform
