// The pickled fields of each object layout.  A class joins pickling with one
// specialisation of `Description` for its object type, giving its name, its
// class and its fields in declaration order.
#pragma once

#include <Python.h>

#include <cstddef>
#include <type_traits>

#include "../vector/object.hpp"
#include "layout.hpp"

namespace vornik::persist {

template <class Object>
struct Description;

// The component fields x, y, z, w of a vector or iterator, from `offset`.
template <int N, class E>
constexpr auto components(std::size_t offset) {
    constexpr std::array<std::string_view, 4> letters{"x", "y", "z", "w"};
    std::array<std::string_view, N> names{};
    std::copy_n(letters.begin(), N, names.begin());
    return fields_from(names, std::is_same_v<E, py_float> ? Kind::Float : Kind::Int, offset, sizeof(E));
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
                                        fields_from<1>({"index"}, Kind::Position, offsetof(Object, index), 0));
};

}  // namespace vornik::persist
