// The texts a main class derives from its name alone.
#pragma once

#include "constants.hpp"
#include "fixed_string.hpp"

namespace vornik {

template <FixedString BaseName>
struct ClassNames {
    static constexpr auto qualname = concat<k::module_prefix, BaseName>;
    // What a typed operation's traceback entry puts between the qualified
    // name and the operation: vornik._vornik.Vec2._Vec2___add___0.
    static constexpr auto typed_prefix = concat<"._", BaseName>;
    static constexpr auto eq_doc =
        concat<"Perform exact comparison.\n\n        See Also: `", BaseName, ".is_close()`\n        ">;

    static inline Name name{BaseName.c_str()};
};

}  // namespace vornik
