// The property blocks of the vector classes and their iterators.
//
// A vector class's table holds length, length_sqr (and normalized for float
// vectors), the swizzle block, then the components x, y, z, w as far as the
// dimension goes.  The swizzles are built on the vectors, so the whole table
// is assembled with them (swizzle/properties.hpp); an iterator's table is its
// components alone.
#pragma once

#include <Python.h>

#include <algorithm>
#include <array>
#include <utility>

#include "components.hpp"
#include "metrics.hpp"

namespace vornik::vec {

// Joins blocks of property definitions and ends them with the sentinel.
template <std::size_t... Sizes>
constexpr auto join_properties(const std::array<PyGetSetDef, Sizes>&... blocks) {
    std::array<PyGetSetDef, (Sizes + ... + 1)> out{};
    std::size_t n = 0;
    ((std::copy(blocks.begin(), blocks.end(), out.begin() + n), n += blocks.size()), ...);
    return out;
}

template <class T, class E, int N, const auto& Qualname>
constexpr std::array<PyGetSetDef, N> component_properties() {
    return [&]<int... I>(std::integer_sequence<int, I...>) {
        return std::array<PyGetSetDef, N>{Component<T, E, I, Qualname>::def()...};
    }(std::make_integer_sequence<int, N>{});
}

template <int N, class E>
constexpr auto measures() {
    using M = Metrics<N, E>;
    constexpr PyGetSetDef length{"length", &M::length, nullptr, "The (Euclidean) length of this vector.", nullptr};
    constexpr PyGetSetDef length_sqr{"length_sqr", &M::length_sqr, nullptr,
                                     "The squared Euclidean length of this vector.", nullptr};
    if constexpr (Element<E>::is_float)
        return std::array<PyGetSetDef, 3>{
            length, length_sqr,
            PyGetSetDef{"normalized", &M::normalized, nullptr, "Get a normalized copy of this vector.", nullptr}};
    else
        return std::array<PyGetSetDef, 2>{length, length_sqr};
}

// The whole table of a vector class, ending with the sentinel; defined with
// the swizzles.
template <int N, class E>
PyGetSetDef* properties();

}  // namespace vornik::vec
