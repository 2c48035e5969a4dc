// The two transform classes, for start-up.
#pragma once

#include <span>

#include "../classes.hpp"

namespace vornik::transform {

// Transform2D, Transform3D.
inline constexpr int class_count = 2;
void class_entries(std::span<ClassEntry, class_count> out);

// translating, rotating and scaling of Transform2D, then of Transform3D,
// become static methods.
bool make_static_constructors();

}  // namespace vornik::transform
