// Names, docstrings and message texts of the six vector classes and their
// iterator classes.  Each class gives its name and the dispatch messages of
// its constructor; every other text is derived from the name.
#pragma once

#include <type_traits>

#include "../class_names.hpp"
#include "../constants.hpp"
#include "../fixed_string.hpp"
#include "../scalar.hpp"

namespace vornik::vec {

// Only the six specializations below exist, so any other dimension or element kind fails to
// compile.
template <int N, class E>
struct ClassTexts;

template <>
struct ClassTexts<2, py_float> {
    static constexpr FixedString base_name = "Vec2";
    // One text per constructor parameter, N in all; each ends at "got " and names what that
    // position accepts, counting self as the first parameter.
    static inline Message init_messages[2] = {
        Message{"The 2th parameter expected float | int | Vec2i | Vec2 | None, got "},
        Message{"The 3th parameter expected float | int | None, got "},
    };
};

template <>
struct ClassTexts<3, py_float> {
    static constexpr FixedString base_name = "Vec3";
    // Vector arguments narrow with position: a Vec2 may stand first or second, since later
    // positions have fewer components left to fill.
    static inline Message init_messages[3] = {
        Message{"The 2th parameter expected float | int | Vec3i | Vec3 | Vec2 | None, got "},
        Message{"The 3th parameter expected Vec2 | float | int | None, got "},
        Message{"The 4th parameter expected float | int | None, got "},
    };
};

template <>
struct ClassTexts<4, py_float> {
    static constexpr FixedString base_name = "Vec4";
    static inline Message init_messages[4] = {
        Message{"The 2th parameter expected float | int | Vec4i | Vec4 | Vec2 | Vec3 | None, got "},
        Message{"The 3th parameter expected Vec3 | Vec2 | float | int | None, got "},
        Message{"The 4th parameter expected Vec2 | float | int | None, got "},
        Message{"The 5th parameter expected float | int | None, got "},
    };
};

template <>
struct ClassTexts<2, py_int> {
    // Integer classes list no float scalar, only int, though the float vector of the same
    // dimension is accepted first.
    static constexpr FixedString base_name = "Vec2i";
    static inline Message init_messages[2] = {
        Message{"The 2th parameter expected int | Vec2 | Vec2i | None, got "},
        Message{"The 3th parameter expected int | None, got "},
    };
};

template <>
struct ClassTexts<3, py_int> {
    static constexpr FixedString base_name = "Vec3i";
    static inline Message init_messages[3] = {
        Message{"The 2th parameter expected int | Vec3 | Vec3i | Vec2i | None, got "},
        Message{"The 3th parameter expected Vec2i | int | None, got "},
        Message{"The 4th parameter expected int | None, got "},
    };
};

template <>
struct ClassTexts<4, py_int> {
    static constexpr FixedString base_name = "Vec4i";
    static inline Message init_messages[4] = {
        Message{"The 2th parameter expected int | Vec4 | Vec4i | Vec2i | Vec3i | None, got "},
        Message{"The 3th parameter expected Vec3i | Vec2i | int | None, got "},
        Message{"The 4th parameter expected Vec2i | int | None, got "},
        Message{"The 5th parameter expected int | None, got "},
    };
};

// Everything else a class shows, made from its name.
template <int N, class E>
struct Names : ClassTexts<N, E>, ClassNames<ClassTexts<N, E>::base_name> {
    using ClassTexts<N, E>::base_name;
    static constexpr bool is_float = std::is_same_v<E, py_float>;
    // Yields "2D", "3D" or "4D"; `ClassTexts` already restricts N to those three.
    static constexpr FixedString dim = N == 2 ? FixedString{"2D"} : N == 3 ? FixedString{"3D"} : FixedString{"4D"};
    // " | float | int" for float classes, " | int" for integer ones, feeding the operand texts
    // below.
    static constexpr auto scalar_kinds = select<is_float, " | float | int", " | int">;

    // Vec3 gets "3D vector." and Vec3i "3D integer vector.".
    static constexpr auto doc = concat<dim, select<is_float, " vector.", " integer vector.">>;
    static constexpr auto repr_open = concat<base_name, "(">;
    // For Vec2i this is "_Vec2iiterator".
    static constexpr auto iter_base_name = concat<"_", base_name, "iterator">;
    static constexpr auto iter_qualname = concat<k::module_prefix, iter_base_name>;
    static constexpr auto iter_doc = concat<"Internal iterator class for ", base_name, ".">;

    // These objects are built from the constexpr strings at static initialisation, unlike the
    // constexpr texts above.
    static inline Name iter_name{iter_base_name.c_str()};
    static inline Message index_prefix{concat<base_name, " index out of range: ">.c_str()};
    // For Vec3 this reads "The 2th parameter expected Vec3 | float | int, got ".
    static inline Message operand_message{
        concat<"The 2th parameter expected ", base_name, scalar_kinds, ", got ">.c_str()};
    // `*` of the 2D and 3D classes also takes the transform of the dimension.
    static inline Message mul_message{
        concat<"The 2th parameter expected ", base_name, scalar_kinds, " | Transform", dim, ", got ">.c_str()};
};

}  // namespace vornik::vec
