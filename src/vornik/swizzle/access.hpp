// Reading and writing swizzles: one getter per word of the block and one
// setter per writable word, each with its letters fixed at compile time.
#pragma once

#include <Python.h>

#include <cstring>

#include "../errors.hpp"
#include "../vector/object.hpp"
#include "rule.hpp"

namespace vornik::swizzle {

// The source line of the first getter of each class's block, by dimension;
// the others follow by the block's line offsets.
inline constexpr int first_float_line[] = {438, 3945, 11894};
inline constexpr int first_int_line[] = {27423, 30920, 38858};
template <int N, class E>
inline constexpr int first_line = (vec::Element<E>::is_float ? first_float_line : first_int_line)[N - 2];

// A component moved as its bytes: all 80 bits of an extended value arrive
// unchanged (NaN payloads, signalling NaNs, every other encoding) and no
// floating-point exception can be raised.
template <class E>
inline void move_component(E& to, const E& from) {
    std::memcpy(&to, &from, sizeof(E));
}

// One component of a new vector from its letter.  The allocator's zero fill is
// already +0 for `o`, in both element kinds.
template <int Letter, class E>
inline void put(E& out, const E* components) {
    if constexpr (Letter == one)
        out = 1;
    else if constexpr (Letter != zero)
        move_component(out, components[Letter]);
}

// The allocator of the result class, kept out of line: the getters share
// one copy of it per result class instead of each carrying its own.
template <int L, class E>
[[gnu::noinline]] inline vec::Vector<L, E>* allocate() {
    return vec::Class<L, E>::alloc();
}

template <int N, class E>
struct Access {
    using Receiver = vec::Vector<N, E>;
    static constexpr const char* qualname = vec::Class<N, E>::Names::qualname.c_str();

    // The failure of a read of word i: its traceback entry, named after the
    // receiver's class and the word, at the word's own line.
    [[gnu::cold, gnu::noinline]] static PyObject* read_failed(int i) {
        const Word& w = words<N>[i];
        add_traceback(Site{{qualname, w.member(), ".__get__"}, first_line<N, E> + w.line, source_file});
        return nullptr;
    }

    // A new vector of the word's length: one allocation, then one copy or
    // constant per letter.

    template <int I>
    static PyObject* get(PyObject* self, void*) {
        constexpr const Word& w = words<N>[I];
        auto* result = allocate<w.length, E>();
        if (!result) [[unlikely]]
            return read_failed(I);
        const E* c = reinterpret_cast<Receiver*>(self)->c;
        put<w.letters[0]>(result->c[0], c);
        put<w.letters[1]>(result->c[1], c);
        if constexpr (w.length > 2) put<w.letters[2]>(result->c[2], c);
        if constexpr (w.length > 3) put<w.letters[3]>(result->c[3], c);
        return reinterpret_cast<PyObject*>(result);
    }

    // The value's components are all read before any is written, so that
    // assigning a vector to a swizzle of itself rearranges it.
    template <int I>
    static int set(PyObject* self, PyObject* value, void*) {
        if (!value) return refuse_property_deletion();
        if (!check_argument_type(value, &vec::Class<N, E>::type, "vec")) return -1;
        constexpr const Word& w = words<N>[I];
        E from[N];
        copy_values<N>(from, reinterpret_cast<Receiver*>(value)->c);
        E* to = reinterpret_cast<Receiver*>(self)->c;
        move_component(to[w.letters[0]], from[0]);
        move_component(to[w.letters[1]], from[1]);
        if constexpr (N > 2) move_component(to[w.letters[2]], from[2]);
        if constexpr (N > 3) move_component(to[w.letters[3]], from[3]);
        return 0;
    }
};

}  // namespace vornik::swizzle
