// The module's classes and module-level functions, in publication order.
#pragma once

#include <Python.h>

#include <span>

#include "classes.hpp"

namespace vornik::registry {

// The classes in the order start-up readies them: each vector class followed
// by its iterator class, then the transforms.
std::span<const ClassEntry> classes();

// Turns the transforms' translating/rotating/scaling into static methods.
bool make_static_constructors();

// Binds the reconstructors of pickled objects in the module namespace.
bool bind_reconstructors(PyObject* dict);

}  // namespace vornik::registry
