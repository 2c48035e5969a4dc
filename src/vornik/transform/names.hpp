// Names, docstrings and message texts of Transform2D and Transform3D.  Each
// class gives its name, its fields and the texts that differ in more than the
// name; every other text is derived from the name.
#pragma once

#include "../class_names.hpp"
#include "../constants.hpp"
#include "../fixed_string.hpp"

namespace vornik::transform {

// Only the specialisations for 2 and 3 are defined, so naming the texts of any other dimension
// fails to compile.
template <int D>
struct ClassTexts;

template <>
struct ClassTexts<2> {
    static constexpr FixedString base_name = "Transform2D";
    static constexpr FixedString doc = "2D linear transformation (2*3 matrix).";
    // It starts with two newlines and the docstring indent so that it can be appended after the
    // one-line summaries of `getitem_doc` and `setitem_doc`; it lists the indices 0 to 2, which
    // are the three columns.
    static constexpr FixedString columns_doc =
        "\n\n        0: Base vector X\n        1: Base vector Y\n        2: Origin vector\n        ";
    // Kept as text so that `len_doc` can splice it in; it agrees with `Class<2>::columns`, which
    // is D + 1 = 3.
    static constexpr FixedString column_count = "3";
    // By columns: x, y, origin.
    static constexpr const char* field_names[] = {"xx", "xy", "yx", "yy", "ox", "oy"};
    // One message per field, six in all; entry i names parameter i + 2. Only the first also admits
    // a whole `Transform2D`. The first three admit a `Vec2`, one per column, and the last three
    // admit only scalars.
    static inline Message init_messages[6] = {
        Message{"The 2th parameter expected float | int | Vec2 | Transform2D | None, got "},
        Message{"The 3th parameter expected float | int | Vec2 | None, got "},
        Message{"The 4th parameter expected float | int | Vec2 | None, got "},
        Message{"The 5th parameter expected float | int | None, got "},
        Message{"The 6th parameter expected float | int | None, got "},
        Message{"The 7th parameter expected float | int | None, got "},
    };
    // Raised by `Operators::call` through `raise_dispatch` when the argument of `t(x)` is neither
    // a `Vec2` nor a `Transform2D`.
    static inline Message call_message{"The 2th parameter expected Vec2 | Transform2D, got "};
};

template <>
struct ClassTexts<3> {
    static constexpr FixedString base_name = "Transform3D";
    static constexpr FixedString doc = "3D linear transformation (3*4 matrix).";
    // Lists the indices 0 to 3 of the four columns, with the origin last.
    static constexpr FixedString columns_doc =
        "\n\n        0: Base vector X\n        1: Base vector Y\n        2: Base vector Z\n        3: Origin "
        "vector\n        ";
    static constexpr FixedString column_count = "4";
    // By columns: x, y, z, origin.
    static constexpr const char* field_names[] = {"xx", "xy", "xz", "yx", "yy", "yz",
                                                  "zx", "zy", "zz", "ox", "oy", "oz"};
    // Twelve entries, one per field, following the same pattern: the first four (parameters 2 to
    // 5) admit a `Vec3` for the four columns.
    static inline Message init_messages[12] = {
        Message{"The 2th parameter expected float | int | Vec3 | Transform3D | None, got "},
        Message{"The 3th parameter expected float | int | Vec3 | None, got "},
        Message{"The 4th parameter expected float | int | Vec3 | None, got "},
        Message{"The 5th parameter expected float | int | Vec3 | None, got "},
        Message{"The 6th parameter expected float | int | None, got "},
        Message{"The 7th parameter expected float | int | None, got "},
        Message{"The 8th parameter expected float | int | None, got "},
        Message{"The 9th parameter expected float | int | None, got "},
        Message{"The 10th parameter expected float | int | None, got "},
        Message{"The 11th parameter expected float | int | None, got "},
        Message{"The 12th parameter expected float | int | None, got "},
        Message{"The 13th parameter expected float | int | None, got "},
    };
    static inline Message call_message{"The 2th parameter expected Vec3 | Transform3D, got "};
};

// `ClassTexts<D>` is a dependent base, so `base_name` must be brought in with `using` before it
// can appear unqualified in the `concat` arguments below.
template <int D>
struct Names : ClassTexts<D>, ClassNames<ClassTexts<D>::base_name> {
    using ClassTexts<D>::base_name;
    static constexpr auto matmul_doc = concat<"Transform a copy of the `", base_name, "` on the right.">;
    static constexpr auto imatmul_doc =
        concat<"Transform this `", base_name, "` inplace with the other `", base_name, "`.">;
    static constexpr auto getitem_doc =
        concat<"Get a column of the transformation matrix.", ClassTexts<D>::columns_doc>;
    static constexpr auto setitem_doc =
        concat<"Set a column of the transformation matrix.", ClassTexts<D>::columns_doc>;
    // For D = 2 this reads "The amount of columns. Is always 3 for `Transform2D`s."
    static constexpr auto len_doc =
        concat<"The amount of columns. Is always ", ClassTexts<D>::column_count, " for `", base_name, "`s.">;
};

}  // namespace vornik::transform
