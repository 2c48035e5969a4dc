// Readying and publishing the module's classes at start-up.
#pragma once

#include <Python.h>

#include "constants.hpp"

namespace vornik {

// A docstring for one special method, attached to the class's slot wrapper.
struct SlotDoc {
    const char* method;
    const char* doc;
};

// What start-up needs to know of one class.
struct ClassEntry {
    const Name* name;
    PyTypeObject* type;
    // Main classes only: the typed-operation table, published as the capsule
    // __pyx_vtable__.
    void* table;
    // Main classes only: slot wrappers to document, and one description
    // record per entry for the copies made at start-up.
    const SlotDoc* docs;
    int ndocs;
    wrapperbase* records;
    // The pickling methods installed as __reduce__ and __setstate__, and the
    // module-level function that rebuilds a pickled instance; classes without
    // them have none installed.
    PyMethodDef* reduce;
    PyMethodDef* setstate;
    PyMethodDef* reconstructor;
};

// Readies a class and binds it in the module namespace `dict`.
bool ready_main_class(const ClassEntry& entry, PyObject* dict);
bool ready_iterator_class(const ClassEntry& entry, PyObject* dict);

// Replaces the method `def` of a readied class by a static method wrapping a
// plain built-in function of the module (no bound object).
bool make_static_method(PyTypeObject* type, PyMethodDef* def);

// Binds a plain built-in function of the module in its namespace `dict`.
bool bind_function(PyObject* dict, PyMethodDef* def);

}  // namespace vornik
