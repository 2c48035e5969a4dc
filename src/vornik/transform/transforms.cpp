/*
 * Instantiates both transform classes and the four vector-times-transform operations, and gives
 * start-up its two entry points. Each entry point defers to `Assemble<2>`, then `Assemble<3>`.
 */
#include "transforms.hpp"

#include "times_transform.hpp"
#include "type.hpp"

namespace vornik::transform {

void class_entries(std::span<ClassEntry, class_count> out) {
    out[0] = Assemble<2>::entry();
    out[1] = Assemble<3>::entry();
}

bool make_static_constructors() {
    // `&&` stops at the first failure, so a failing 2D step leaves Transform3D untouched.
    return Assemble<2>::make_static_constructors() && Assemble<3>::make_static_constructors();
}

template struct Class<2>;
template struct Class<3>;

}  // namespace vornik::transform

// v * t, for the vector classes' `*` and typed-operation tables.
template struct vornik::vec::TimesTransform<2, vornik::py_float>;
template struct vornik::vec::TimesTransform<3, vornik::py_float>;
template struct vornik::vec::TimesTransform<2, vornik::py_int>;
template struct vornik::vec::TimesTransform<3, vornik::py_int>;
