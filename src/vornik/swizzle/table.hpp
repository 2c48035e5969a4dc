// The swizzle block of a vector class's property table: one entry per word,
// in block order, with its own getter, a setter on the writable words only,
// and neither docstring nor closure.
#pragma once

#include <Python.h>

#include <array>
#include <utility>

#include "access.hpp"

namespace vornik::swizzle {

template <int N, class E>
struct Swizzles {
    using A = Access<N, E>;

    static constexpr auto make() {
        auto block = []<std::size_t... I>(std::index_sequence<I...>) {
            return std::array<PyGetSetDef, sizeof...(I)>{
                PyGetSetDef{words<N>[I].name(), &A::template get<I>, nullptr, nullptr, nullptr}...};
        }(std::make_index_sequence<words<N>.size()>{});
        [&]<std::size_t... J>(std::index_sequence<J...>) {
            ((block[writable_places<N>[J]].set = &A::template set<writable_places<N>[J]>), ...);
        }(std::make_index_sequence<writable_places<N>.size()>{});
        return block;
    }

    static constexpr auto properties = make();
};

}  // namespace vornik::swizzle
