// The entry point and start-up of vornik._vornik.
#include <Python.h>

#include <cstdint>

#include "classes.hpp"
#include "constants.hpp"
#include "errors.hpp"
#include "module_state.hpp"
#include "registry.hpp"

namespace vornik {

namespace module_state {
PyObject* module;
PyObject* dict;
PyObject* builtins;
}  // namespace module_state

namespace {

std::int64_t main_interpreter_id = -1;

// Set by the exit callback when the runtime the module was first loaded into
// is finalised. What the module holds (classes, tables, constants, the module
// object) belongs to that runtime and is never rebuilt, so an interpreter of a
// runtime started later in the same process is refused like any other.
// Interpreter ids cannot tell them apart: every main interpreter has id 0.
bool first_runtime_ended = false;

// Runs at the end of Py_FinalizeEx; it uses no Python API.
void end_of_first_runtime() { first_runtime_ended = true; }

bool remember_first_interpreter(std::int64_t id) {
    if (id == -1) return false;
    if (Py_AtExit(end_of_first_runtime) < 0) {
        PyErr_SetString(PyExc_ImportError,
                        "No room for an interpreter exit callback - this module needs one to refuse a restarted "
                        "interpreter.");
        return false;
    }
    main_interpreter_id = id;
    return true;
}

// Create step: one interpreter per process, the held module reused.
bool check_single_interpreter() {
    if (!first_runtime_ended) {
        const std::int64_t current = PyInterpreterState_GetID(PyInterpreterState_Get());
        if (main_interpreter_id == -1) return remember_first_interpreter(current);
        if (current == main_interpreter_id) return true;
    }
    PyErr_SetString(PyExc_ImportError,
                    "Interpreter change detected - this module can only be loaded into one interpreter per "
                    "process.");
    return false;
}

bool copy_spec_attribute(PyObject* spec, PyObject* dict, const char* from, const char* to, bool none_allowed) {
    PyObject* value = PyObject_GetAttrString(spec, from);
    if (!value) {
        if (!PyErr_ExceptionMatches(PyExc_AttributeError)) return false;
        PyErr_Clear();
        return true;
    }
    const bool ok = (!none_allowed && value == Py_None) || PyDict_SetItemString(dict, to, value) == 0;
    Py_DECREF(value);
    return ok;
}

PyObject* create(PyObject* spec, PyModuleDef*) {
    if (!check_single_interpreter()) return nullptr;
    if (module_state::module) return Py_NewRef(module_state::module);
    PyObject* name = PyObject_GetAttrString(spec, "name");
    if (!name) return nullptr;
    PyObject* module = PyModule_NewObject(name);
    Py_DECREF(name);
    if (!module) return nullptr;
    PyObject* dict = PyModule_GetDict(module);
    if (!copy_spec_attribute(spec, dict, "loader", "__loader__", true) ||
        !copy_spec_attribute(spec, dict, "origin", "__file__", true) ||
        !copy_spec_attribute(spec, dict, "parent", "__package__", true) ||
        !copy_spec_attribute(spec, dict, "submodule_search_locations", "__path__", false)) {
        Py_DECREF(module);
        return nullptr;
    }
    return module;
}

// Exec step 4: a RuntimeWarning when the running interpreter is not 3.12.
bool check_version() {
    const unsigned long runtime = Py_Version >> 16 & 0xFFFF;
    if (runtime == (PY_MAJOR_VERSION << 8 | PY_MINOR_VERSION)) return true;
    char message[200];
    PyOS_snprintf(message, sizeof message, "compile time Python version %d.%d of module '%.100s' %s runtime version %d.%d",
                  PY_MAJOR_VERSION, PY_MINOR_VERSION, k::module_name_text.c_str(), "does not match",
                  static_cast<int>(runtime >> 8), static_cast<int>(runtime & 0xFF));
    return PyErr_WarnEx(PyExc_RuntimeWarning, message, 1) == 0;
}

bool register_in_sys_modules(PyObject* module) {
    PyObject* modules = PyImport_GetModuleDict();
    PyObject* existing = PyDict_GetItemWithError(modules, k::module_name.get());
    if (existing) return true;
    if (PyErr_Occurred()) return false;
    return PyDict_SetItem(modules, k::module_name.get(), module) == 0;
}

// Exec steps 6 to 12; each failure here gets the start-up traceback entry.
bool publish(PyObject* module, const char*& file) {
    PyObject* dict = module_state::dict;
    if (!register_in_sys_modules(module) || !builtin::look_up(module_state::builtins))
        return false;
    for (const ClassEntry& entry : registry::classes()) {
        const bool ok = entry.table ? ready_main_class(entry, dict) : ready_iterator_class(entry, dict);
        if (!ok) return false;
    }
    if (!registry::make_static_constructors()) return false;
    if (!registry::bind_reconstructors(dict)) {
        file = stringsource;
        return false;
    }
    PyObject* test = PyDict_New();
    if (!test) return false;
    const int stored = PyDict_SetItem(dict, k::test.get(), test);
    Py_DECREF(test);
    return stored == 0;
}

int exec(PyObject* module) {
    if (module_state::module) {
        if (module_state::module == module) return 0;
        PyErr_SetString(PyExc_RuntimeError,
                        "Module '_vornik' has already been imported. Re-initialisation is not supported.");
        return -1;
    }
    module_state::module = Py_NewRef(module);
    bool constants_made = false;
    const char* file = source_file;
    do {
        PyObject* dict = PyModule_GetDict(module);
        if (!dict) break;
        Py_XSETREF(module_state::dict, Py_NewRef(dict));
        PyObject* builtins = PyImport_AddModule("builtins");
        if (!builtins) break;
        Py_XSETREF(module_state::builtins, Py_NewRef(builtins));
        if (PyObject_SetAttrString(module, "__builtins__", builtins) < 0) break;
        if (!check_version() || !make_constants()) break;
        constants_made = true;
        if (!publish(module, file)) break;
        return 0;
    } while (false);
    if (constants_made) add_traceback(concat<"init ", k::module_name_text>.c_str(), nullptr, __LINE__, file);
    Py_CLEAR(module_state::module);
    return -1;
}

PyModuleDef_Slot slots[] = {
    {Py_mod_create, reinterpret_cast<void*>(create)},
    {Py_mod_exec, reinterpret_cast<void*>(exec)},
    {0, nullptr},
};

PyMethodDef no_methods[] = {{nullptr, nullptr, 0, nullptr}};

PyModuleDef definition = {
    PyModuleDef_HEAD_INIT,
    "_vornik",
    nullptr,
    0,
    no_methods,
    slots,
    nullptr,
    nullptr,
    nullptr,
};

}  // namespace
}  // namespace vornik

PyMODINIT_FUNC PyInit__vornik() { return PyModuleDef_Init(&vornik::definition); }
