#include "vectors.hpp"

#include "type.hpp"

namespace vornik::vec {

// The statics of each class (type objects, typed-operation tables) are made
// here; the property tables of other translation units refer to them.
template struct Class<2, py_float>;
template struct Class<3, py_float>;
template struct Class<4, py_float>;
template struct Class<2, py_int>;
template struct Class<3, py_int>;
template struct Class<4, py_int>;

void class_entries(std::span<ClassEntry, class_count> out) {
    int i = 0;
    auto add = [&]<int N, class E>(Assemble<N, E>) {
        out[i++] = Assemble<N, E>::entry();
        out[i++] = Assemble<N, E>::iter_entry();
    };
    add(Assemble<2, py_float>{});
    add(Assemble<3, py_float>{});
    add(Assemble<4, py_float>{});
    add(Assemble<2, py_int>{});
    add(Assemble<3, py_int>{});
    add(Assemble<4, py_int>{});
}

}  // namespace vornik::vec
