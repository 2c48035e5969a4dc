#include "registry.hpp"

#include "vector/vectors.hpp"

namespace vornik::registry {

std::span<const ClassEntry> classes() {
    static ClassEntry entries[vec::class_count];
    static const bool filled = (vec::class_entries(entries), true);
    (void)filled;
    return entries;
}

bool make_static_constructors() { return true; }

bool bind_reconstructors(PyObject*) { return true; }

}  // namespace vornik::registry
