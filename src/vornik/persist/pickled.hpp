// The pickling of every class, handed to start-up.
#pragma once

#include <span>

#include "../classes.hpp"

namespace vornik::persist {

// Gives each entry's class its __reduce__, __setstate__ and reconstructor.
void attach(std::span<ClassEntry> entries);

}  // namespace vornik::persist
