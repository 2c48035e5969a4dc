/*
 * Matches each start-up class entry against a compile-time list of pickling classes, and copies
 * that class's reduce, set-state and reconstructor method definitions onto the matching entry.
 */
#include "pickled.hpp"

#include <array>

#include "descriptions.hpp"
#include "pickling.hpp"

namespace vornik::persist {

namespace {
// One pickling class: its type object and the three method definitions its Pickling instantiation
// provides.
struct Methods {
    PyTypeObject* type;
    PyMethodDef* reduce;
    PyMethodDef* setstate;
    PyMethodDef* reconstructor;
};

// One row per listed object layout, in list order, drawn from that layout's Description and
// Pickling.
template <class... Objects>
constexpr std::array<Methods, sizeof...(Objects)> methods_of() {
    return {Methods{Description<Objects>::type, &Pickling<Description<Objects>>::reduce_def,
                    &Pickling<Description<Objects>>::setstate_def,
                    &Pickling<Description<Objects>>::reconstructor_def}...};
}

using vec::Iterator;
using vec::Vector;

// Every class that pickles: a class joins with its description and a line here.
const auto pickled = methods_of<Vector<2, py_float>, Iterator<2, py_float>, Vector<3, py_float>, Iterator<3, py_float>,
                                Vector<4, py_float>, Iterator<4, py_float>, Vector<2, py_int>, Iterator<2, py_int>,
                                Vector<3, py_int>, Iterator<3, py_int>, Vector<4, py_int>, Iterator<4, py_int>,
                                TransformObject<2>, TransformObject<3>>();
}  // namespace

void attach(std::span<ClassEntry> entries) {
    for (ClassEntry& entry : entries) {
        // An entry whose type is not listed keeps its fields unchanged.
        for (const Methods& m : pickled) {
            if (m.type != entry.type) continue;
            entry.reduce = m.reduce;
            entry.setstate = m.setstate;
            entry.reconstructor = m.reconstructor;
        }
    }
}

}  // namespace vornik::persist
