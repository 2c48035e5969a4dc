// Process-wide start-up state shared by the whole module.
#pragma once

#include <Python.h>

namespace vornik::module_state {

extern PyObject* module;    // held from the exec step on
extern PyObject* dict;      // its namespace
extern PyObject* builtins;  // the interpreter's builtins module

}  // namespace vornik::module_state
