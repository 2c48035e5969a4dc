// Layout of the transforms, the per-class statics (type object,
// typed-operation table, freelist) and allocation.
#pragma once

#include <Python.h>

#include "../freelist.hpp"
#include "../scalar.hpp"
#include "../vector/object.hpp"
#include "names.hpp"
#include "products.hpp"

namespace vornik {

namespace transform {
template <int D>
struct VTable;
}

// A D-dimensional affine transform: the object header, the table pointer,
// then the fields stored by columns: the images of the unit axes (x, y and,
// in 3D, z) and the origin, D components each.  `Transform2D(xx, xy, yx, yy,
// ox, oy)` takes them in this order.
template <int D>
struct TransformObject {
    static constexpr int field_count = transform::Layout<D>::fields;

    PyObject_HEAD
    const transform::VTable<D>* vtab;
    py_float f[field_count];

    // Column k: 0 for x, 1 for y, (2 for z,) D for the origin.
    py_float* column(int k) { return f + k * D; }
    const py_float* column(int k) const { return f + k * D; }
};

namespace transform {

inline constexpr int freelist_size = 1024;

// The statics of one transform class.
template <int D>
struct Class : Allocation<Class<D>, TransformObject<D>, freelist_size> {
    using Object = TransformObject<D>;
    using Names = transform::Names<D>;
    using Vec = vec::Class<D, py_float>;  // the columns' and the points' class
    static constexpr int fields = Object::field_count;
    static constexpr int columns = D + 1;

    static PyTypeObject type;
    static VTable<D> table;
};

// Defined with the type objects (transforms.cpp); the vectors refer to them.
extern template struct Class<2>;
extern template struct Class<3>;

}  // namespace transform
}  // namespace vornik
