// The arithmetic that both transform classes share, on the fields stored by
// columns (Layout::origin is where the origin column starts): the linear
// and affine maps of a point, composition, and the transposed product of the
// vectors.  Every sum runs left to right, the origin added last; nothing
// leaves the 80-bit format.
#pragma once

#include <array>

#include "../scalar.hpp"

namespace vornik::transform {

template <int D>
struct Layout {
    static constexpr int fields = D * (D + 1);
    static constexpr int origin = D * D;  // the first field of the origin column
};

// ((a0*b[0] + a1*b[s]) + a2*b[2s]): D products, summed left to right.
template <int D>
inline py_float sum_of_products(const py_float* a, const py_float* b, int stride) {
    py_float sum = a[0] * b[0];
    for (int i = 1; i < D; ++i) sum = sum + a[i] * b[i * stride];
    return sum;
}

// Component `comp` of the linear part applied to p: p.x*x + p.y*y (+ p.z*z).
template <int D>
inline py_float linear(const py_float* f, const py_float* p, int comp) {
    return sum_of_products<D>(p, f + comp, D);
}

// Component `comp` of the point p mapped: the linear part, then the origin.
template <int D>
inline py_float affine(const py_float* f, const py_float* p, int comp) {
    return linear<D>(f, p, comp) + f[Layout<D>::origin + comp];
}

template <int D>
inline void apply(py_float* __restrict out, const py_float* f, const py_float* p) {
    for (int comp = 0; comp < D; ++comp) out[comp] = affine<D>(f, p, comp);
}

// `outer` after `inner`: inner's linear columns through outer's linear part,
// inner's origin through outer's affine map.  `out` is neither operand.
template <int D>
inline void compose(py_float* __restrict out, const py_float* outer, const py_float* inner) {
    for (int k = 0; k < D; ++k)
        for (int comp = 0; comp < D; ++comp) out[k * D + comp] = linear<D>(outer, inner + k * D, comp);
    apply<D>(out + Layout<D>::origin, outer, inner + Layout<D>::origin);
}

// f becomes `outer` after f, every value computed from the old fields (outer
// may be f itself).
template <int D>
inline void compose_in_place(py_float* f, const py_float* outer) {
    py_float result[Layout<D>::fields];
    compose<D>(result, outer, f);
    copy_values<Layout<D>::fields>(f, result);
}

// The vectors' v * t: the point less the origin, dotted with each linear
// column.
template <int D>
inline void transposed(py_float* __restrict out, const py_float* p, const py_float* f) {
    py_float d[D];
    for (int i = 0; i < D; ++i) d[i] = p[i] - f[Layout<D>::origin + i];
    for (int k = 0; k < D; ++k) out[k] = sum_of_products<D>(d, f + k * D, 1);
}

// 1 on the diagonal of the linear part, 0 elsewhere.
template <int D>
inline constexpr auto identity_fields = [] {
    std::array<py_float, Layout<D>::fields> f{};
    for (int k = 0; k < D; ++k) f[k * D + k] = 1;
    return f;
}();

// Copied rather than filled: a fill of this size compiles to `rep stos`.
template <int D>
inline void identity(py_float* f) {
    copy_values<Layout<D>::fields>(f, identity_fields<D>.data());
}

// Component i of each of the first `columns` columns times s[i].
template <int D>
inline void scale_columns(py_float* f, const py_float* s, int columns) {
    for (int k = 0; k < columns; ++k)
        for (int i = 0; i < D; ++i) f[k * D + i] = f[k * D + i] * s[i];
}

}  // namespace vornik::transform
