// The pickled fields of a class: one description per object layout, from
// which the state tuple, the set-state routine and the checksum test are all
// produced.
//
// A class describes its fields in declaration order (name, kind, offset in
// the object); the state order is the same fields sorted by name.  The names
// in state order joined by single spaces are the text whose digests give the
// layout checksums, which a description carries beside its fields.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "../fixed_string.hpp"

namespace vornik::persist {

enum class FieldKind : unsigned char {
    Float,     // py_float: a Python float, the value rounded to double
    Int,       // py_int: a Python int, exact
    Position,  // an iterator's int16 position
};

struct Field {
    std::string_view name;
    FieldKind kind;
    std::size_t offset;  // from the start of the object
};

// The first N `names` as fields of one kind, stored `stride` bytes apart from
// `offset`.
template <std::size_t N, class Names>
constexpr std::array<Field, N> fields_from(const Names& names, FieldKind kind, std::size_t offset,
                                           std::size_t stride) {
    std::array<Field, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = {std::string_view(names[i]), kind, offset + i * stride};
    return out;
}

template <std::size_t A, std::size_t B>
constexpr std::array<Field, A + B> join(const std::array<Field, A>& a, const std::array<Field, B>& b) {
    std::array<Field, A + B> out{};
    std::copy(a.begin(), a.end(), out.begin());
    std::copy(b.begin(), b.end(), out.begin() + A);
    return out;
}

// The state order: the fields sorted by name.
template <std::size_t N>
constexpr std::array<Field, N> state_order(std::array<Field, N> fields) {
    std::sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) { return a.name < b.name; });
    return fields;
}

// The layout checksums of a field set: the first 28 bits of the SHA-256,
// SHA-1 and MD5 digests of its text, in that order.  All three are
// accepted; the first is written.
struct Checksums {
    long tags[3];
};

// Writes the message that refuses a checksum, "Incompatible checksums (0x%x
// vs (0x887fcea, 0x73dec59, 0xc8d1ae9) = (x, y))", from the accepted tags
// (seven hexadecimal digits each) and the field names in state order; with
// a null `out` it only counts.  Returns the length.
template <std::size_t N>
constexpr std::size_t write_mismatch(char* out, const Checksums& checksums, const std::array<Field, N>& fields) {
    std::size_t length = 0;
    auto put = [&](std::string_view text) {
        for (char ch : text) {
            if (out) out[length] = ch;
            ++length;
        }
    };
    put("Incompatible checksums (0x%x vs (");
    for (int i = 0; i < 3; ++i) {
        put(i ? ", 0x" : "0x");
        for (int shift = 24; shift >= 0; shift -= 4) put({&"0123456789abcdef"[checksums.tags[i] >> shift & 0xf], 1});
    }
    put(") = (");
    for (std::size_t i = 0; i < N; ++i) {
        if (i) put(", ");
        put(fields[i].name);
    }
    put("))");
    return length;
}

// That message as a compile-time string, for the class described by `D`.
template <class D>
inline constexpr auto mismatch_text = [] {
    constexpr auto fields = state_order(D::fields);
    FixedString<write_mismatch(nullptr, D::checksums, fields) + 1> text;
    write_mismatch(text.chars, D::checksums, fields);
    return text;
}();

}  // namespace vornik::persist
