// The pickled fields of each object layout.  A class joins pickling with one
// specialisation of `Description` for its object type, giving its name, its
// class and its fields in declaration order.
#pragma once

#include <Python.h>

#include <cstddef>
#include <type_traits>

#include "../transform/object.hpp"
#include "../vector/components.hpp"
#include "../vector/object.hpp"
#include "layout.hpp"

namespace vornik::persist {

template <class Object>
struct Description;

inline constexpr const char* position_name[] = {"index"};

// The component fields x, y, z, w of a vector or iterator, from `offset`.
template <int N, class E>
constexpr auto components(std::size_t offset) {
    return fields_from<N>(vec::component_names, std::is_same_v<E, py_float> ? FieldKind::Float : FieldKind::Int, offset,
                          sizeof(E));
}

template <int N, class E>
struct Description<vec::Vector<N, E>> {
    using Object = vec::Vector<N, E>;
    static constexpr const auto& name = vec::Names<N, E>::base;
    static constexpr PyTypeObject* type = &vec::Class<N, E>::type;
    static constexpr auto fields = components<N, E>(offsetof(Object, c));
};

template <int N, class E>
struct Description<vec::Iterator<N, E>> {
    using Object = vec::Iterator<N, E>;
    static constexpr const auto& name = vec::Names<N, E>::iter_base;
    static constexpr PyTypeObject* type = &vec::Class<N, E>::iter_type;
    static constexpr auto fields = join(components<N, E>(offsetof(Object, c)),
                                        fields_from<1>(position_name, FieldKind::Position, offsetof(Object, index), 0));
};

// The fields of a transform by columns (x, y, (z,) origin), as the class
// names them.
template <int D>
struct Description<TransformObject<D>> {
    using Object = TransformObject<D>;
    using Texts = transform::ClassTexts<D>;
    static constexpr const auto& name = Texts::base_name;
    static constexpr PyTypeObject* type = &transform::Class<D>::type;
    static constexpr auto fields =
        fields_from<Object::field_count>(Texts::field_names, FieldKind::Float, offsetof(Object, f), sizeof(py_float));
};

}  // namespace vornik::persist
