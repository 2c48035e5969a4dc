// The six vector classes and their iterator classes, for start-up.
#pragma once

#include <span>

#include "../classes.hpp"

namespace vornik::vec {

// Vec2, _Vec2iterator, Vec3, ..., Vec4i, _Vec4iiterator: twelve entries.
inline constexpr int class_count = 12;
void class_entries(std::span<ClassEntry, class_count> out);

}  // namespace vornik::vec
