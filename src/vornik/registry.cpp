/*
 * Builds the module's class table once, on first request: vector entries fill its front and
 * transform entries its back, then persist::attach goes over the whole table. It also binds each
 * entry's reconstructor into a module dictionary.
 */
#include "registry.hpp"

#include "persist/pickled.hpp"
#include "transform/transforms.hpp"
#include "vector/vectors.hpp"

namespace vornik::registry {

std::span<const ClassEntry> classes() {
    static ClassEntry entries[vec::class_count + transform::class_count];
    // As a function-local static, the lambda runs only on the first call, so later calls return
    // the filled table as it is.
    static const bool filled = [] {
        vec::class_entries(std::span(entries).first<vec::class_count>());
        transform::class_entries(std::span(entries).last<transform::class_count>());
        persist::attach(entries);
        return true;
    }();
    (void)filled;
    return entries;
}

bool make_static_constructors() { return transform::make_static_constructors(); }

bool bind_reconstructors(PyObject* dict) {
    for (const ClassEntry& entry : classes())
        if (entry.reconstructor && !bind_function(dict, entry.reconstructor)) return false;
    return true;
}

}  // namespace vornik::registry
