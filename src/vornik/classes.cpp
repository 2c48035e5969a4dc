/*
 * Readies the module's classes at start-up and publishes them, together with plain module
 * functions, in the module namespace. For a main class, PyType_Ready runs first, then documented
 * slot wrappers are swapped in. Next the typed-operation table goes into the type dict as a
 * capsule under __pyx_vtable__, then the class is bound and pickling installed. Iterator classes
 * skip the docstring and capsule steps. Each step returns false on failure and the later steps are
 * skipped.
 */
#include "classes.hpp"

#include <initializer_list>

namespace vornik {

namespace {
// PyType_Ready with the cyclic collector paused, as start-up requires.
bool ready_type(PyTypeObject* type) {
    // PyGC_Disable returns the previous state, so the collector is switched back on only if it was
    // on before.
    const int was_enabled = PyGC_Disable();
    const int result = PyType_Ready(type);
    if (was_enabled) PyGC_Enable();
    return result == 0;
}

// Points each documented slot wrapper at a class-owned copy of the
// interpreter's description record that carries the class's docstring.
// Only the class's own wrappers are changed: the lookup may find one of a
// base (object's `__eq__`, say), which every class shares.
bool attach_docstrings(const ClassEntry& entry) {
    for (int i = 0; i < entry.ndocs; ++i) {
        PyObject* attr = PyObject_GetAttrString(reinterpret_cast<PyObject*>(entry.type), entry.docs[i].method);
        if (!attr) return false;
        // The copy in records[i] keeps the original slot, name and wrapper function and changes
        // only the doc. The descriptor then points into records, so that array must outlive the
        // type.
        if (Py_IS_TYPE(attr, &PyWrapperDescr_Type) && PyDescr_TYPE(attr) == entry.type) {
            auto* descr = reinterpret_cast<PyWrapperDescrObject*>(attr);
            entry.records[i] = *descr->d_base;
            entry.records[i].doc = entry.docs[i].doc;
            descr->d_base = &entry.records[i];
        }
        Py_DECREF(attr);
    }
    return true;
}

bool install_pickling(const ClassEntry& entry) {
    // With reduce set, setstate is dereferenced too, so both must be present.
    if (!entry.reduce) return true;
    PyObject* dict = entry.type->tp_dict;
    for (PyMethodDef* def : {entry.reduce, entry.setstate}) {
        PyObject* method = PyDescr_NewMethod(entry.type, def);
        // The methods go straight into tp_dict after readying, which is why PyType_Modified
        // follows to drop cached attribute lookups.
        const int failed = !method || PyDict_SetItemString(dict, def->ml_name, method) < 0;
        Py_XDECREF(method);
        if (failed) {
            // A failure that left no exception set gets a RuntimeError, so the caller always sees
            // one.
            if (!PyErr_Occurred())
                PyErr_Format(PyExc_RuntimeError, "Unable to initialize pickling for %.200s", entry.type->tp_name);
            return false;
        }
    }
    PyType_Modified(entry.type);
    return true;
}

bool bind(const ClassEntry& entry, PyObject* dict) {
    return PyDict_SetItem(dict, entry.name->get(), reinterpret_cast<PyObject*>(entry.type)) == 0;
}
}  // namespace

bool ready_main_class(const ClassEntry& entry, PyObject* dict) {
    if (!ready_type(entry.type) || !attach_docstrings(entry)) return false;
    // The capsule has no name and no destructor, so table must stay valid as long as the type
    // does.
    PyObject* capsule = PyCapsule_New(entry.table, nullptr, nullptr);
    if (!capsule) return false;
    const int stored = PyDict_SetItem(entry.type->tp_dict, k::pyx_vtable.get(), capsule);
    Py_DECREF(capsule);
    if (stored < 0) return false;
    return bind(entry, dict) && install_pickling(entry);
}

bool ready_iterator_class(const ClassEntry& entry, PyObject* dict) {
    return ready_type(entry.type) && bind(entry, dict) && install_pickling(entry);
}

namespace {
// The result is a built-in function with no bound self whose __module__ is the module's name.
PyObject* module_function(PyMethodDef* def) { return PyCMethod_New(def, nullptr, k::module_name.get(), nullptr); }

bool store_in_class(PyTypeObject* type, PyObject* name, PyObject* value) {
    if (PyDict_SetItem(type->tp_dict, name, value) < 0) return false;
    PyType_Modified(type);
    return true;
}
}  // namespace

bool make_static_method(PyTypeObject* type, PyMethodDef* def) {
    PyObject* name = PyUnicode_InternFromString(def->ml_name);
    if (!name) return false;
    PyObject* function = module_function(def);
    PyObject* method = nullptr;
    // The plain function is first stored under the name, replacing the readied method, and then
    // wrapped by the cached staticmethod builtin.
    if (function && store_in_class(type, name, function)) method = PyObject_CallOneArg(builtin::staticmethod, function);
    Py_XDECREF(function);
    // method stays null when any earlier step failed, so ok is false with that step's exception
    // still set.
    const bool ok = method && store_in_class(type, name, method);
    Py_XDECREF(method);
    Py_DECREF(name);
    return ok;
}

bool bind_function(PyObject* dict, PyMethodDef* def) {
    PyObject* function = module_function(def);
    if (!function) return false;
    const int stored = PyDict_SetItemString(dict, def->ml_name, function);
    Py_DECREF(function);
    return stored == 0;
}

}  // namespace vornik
