#include "registry.hpp"

namespace vornik::registry {

std::span<const ClassEntry> classes() { return {}; }

bool make_static_constructors() { return true; }

bool bind_reconstructors(PyObject*) { return true; }

}  // namespace vornik::registry
