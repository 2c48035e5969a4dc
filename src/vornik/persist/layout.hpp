// The pickled fields of a class: one description per object layout, from
// which the state tuple, the set-state routine and the layout checksum are
// all produced.
//
// A class describes its fields in declaration order (name, kind, offset in
// the object); the state order is the same fields sorted by name, and the
// names joined by single spaces are the text whose digests are the layout
// checksums, so they also pick the class's field set.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "../constants.hpp"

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
constexpr std::array<Field, N> fields_from(const Names& names, FieldKind kind, std::size_t offset, std::size_t stride) {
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

// The digest text of each field set: its sorted field names joined by single
// spaces; the layout checksums are the first 28 bits of its digests.
inline constexpr std::string_view field_set_texts[] = {
    "x y",       "x y z",       "w x y z",           "index x y",
    "index x y z", "index w x y z", "ox oy xx xy yx yy", "ox oy oz xx xy xz yx yy yz zx zy zz",
};
static_assert(std::size(field_set_texts) == static_cast<std::size_t>(FieldSet::Count));

// The field set whose digest text is the names of `fields` in state order.
template <std::size_t N>
constexpr FieldSet field_set_of(const std::array<Field, N>& fields) {
    for (std::size_t s = 0; s < std::size(field_set_texts); ++s) {
        std::string_view text = field_set_texts[s];
        bool same = true;
        for (std::size_t i = 0; i < N && same; ++i) {
            const std::string_view name = fields[i].name;
            same = text.starts_with(name);
            text.remove_prefix(same ? name.size() : 0);
            if (same && i + 1 < N) {
                same = text.starts_with(' ');
                text.remove_prefix(same ? 1 : 0);
            }
        }
        if (same && text.empty()) return static_cast<FieldSet>(s);
    }
    return FieldSet::Count;
}

// What the shared routines need of one class's fields, at run time.
struct Layout {
    const Field* fields;  // in state order
    int count;
    FieldSet set;
};

}  // namespace vornik::persist
