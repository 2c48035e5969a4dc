// The pickled fields of each object layout.  A class joins pickling with one
// specialisation of `Description` for its object type, giving its name and
// qualified name, its class, its fields in declaration order and the
// checksums of their names.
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
    return fields_from<N>(vec::component_names, std::is_same_v<E, py_float> ? FieldKind::Float : FieldKind::Int,
                          offset, sizeof(E));
}

// The checksums of the fields below, by dimension.  The float and integer
// classes of a dimension share them, having the same field names.
inline constexpr Checksums vector_checksums[] = {
    {{0x887fcea, 0x73dec59, 0xc8d1ae9}},
    {{0x00d9bf1, 0xa8641f1, 0xa0971f3}},
    {{0x5da3de2, 0x5ddb5ce, 0x49feeee}},
};
inline constexpr Checksums iterator_checksums[] = {
    {{0x11cef95, 0x53b5c68, 0x51bd4fb}},
    {{0xe15dab8, 0x8f7327b, 0x6bb2e17}},
    {{0x8e54669, 0xef871af, 0x9739772}},
};
inline constexpr Checksums transform_checksums[] = {
    {{0x7bd0beb, 0x47a24fb, 0x11833a1}},
    {{0x85e46da, 0x250495e, 0x1f20a20}},
};

template <int N, class E>
struct Description<vec::Vector<N, E>> {
    using Object = vec::Vector<N, E>;
    static constexpr const auto& name = vec::Names<N, E>::base_name;
    static constexpr const auto& qualname = vec::Names<N, E>::qualname;
    static constexpr PyTypeObject* type = &vec::Class<N, E>::type;
    static constexpr auto fields = components<N, E>(offsetof(Object, c));
    static constexpr Checksums checksums = vector_checksums[N - 2];
};

template <int N, class E>
struct Description<vec::Iterator<N, E>> {
    using Object = vec::Iterator<N, E>;
    static constexpr const auto& name = vec::Names<N, E>::iter_base_name;
    static constexpr const auto& qualname = vec::Names<N, E>::iter_qualname;
    static constexpr PyTypeObject* type = &vec::Class<N, E>::iter_type;
    static constexpr auto fields = join(components<N, E>(offsetof(Object, c)),
                                        fields_from<1>(position_name, FieldKind::Position, offsetof(Object, index), 0));
    static constexpr Checksums checksums = iterator_checksums[N - 2];
};

// The fields of a transform by columns (x, y, (z,) origin), as the class
// names them.
template <int D>
struct Description<TransformObject<D>> {
    using Object = TransformObject<D>;
    using Texts = transform::ClassTexts<D>;
    static constexpr const auto& name = Texts::base_name;
    static constexpr const auto& qualname = transform::Names<D>::qualname;
    static constexpr PyTypeObject* type = &transform::Class<D>::type;
    static constexpr auto fields =
        fields_from<Object::field_count>(Texts::field_names, FieldKind::Float, offsetof(Object, f), sizeof(py_float));
    static constexpr Checksums checksums = transform_checksums[D - 2];
};

}  // namespace vornik::persist
