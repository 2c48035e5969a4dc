// The whole property table of a vector class: its measures, its swizzle
// block, then its components.  It is assembled here, where the vectors and
// their swizzles are both seen; the swizzle getters are most of the module's
// code, so each class's table is made in a translation unit of its own
// (properties_*.cpp) and the vector's type object refers to it.
#pragma once

#include <Python.h>

#include "../vector/properties.hpp"
#include "table.hpp"

namespace vornik::vec {

template <int N, class E>
PyGetSetDef* properties() {
    static constinit auto table =
        join_properties(measures<N, E>(), swizzle::Swizzles<N, E>::properties,
                        component_properties<Vector<N, E>, E, N, Class<N, E>::Names::qualname>());
    return table.data();
}

}  // namespace vornik::vec
