// Error conventions: traceback entries, raising, the dispatch message, the
// typed-argument test and the deletion refusals.
#pragma once

#include <Python.h>

#include "constants.hpp"

namespace vornik {

inline constexpr const char* source_file = "src/vornik/_vornik";
inline constexpr const char* stringsource = "<stringsource>";

// Where a traceback entry points: its name is the concatenation of up to
// three parts (unused parts null), in `file` at `line`.
struct Site {
    const char* parts[3];
    int line;
    const char* file;
};

// Adds one traceback entry to the pending exception.  The code object of
// each position is made once and reused.  Only failures call it: marked cold,
// so that the paths leading to it are laid out away from the paths that succeed.
[[gnu::cold]] void add_traceback(const Site& site);

[[gnu::cold]] inline void add_traceback(const char* prefix, const char* member, int line, const char* file = source_file) {
    add_traceback(Site{{prefix, member, nullptr}, line, file});
}

// An entry of a member of a class: qualname + member, at this line.
#define VORNIK_TRACEBACK(qualname, member) ::vornik::add_traceback((qualname), (member), __LINE__)

// An entry of a typed operation of the class whose texts are `Names`
// (vornik._vornik.Vec2._Vec2___add___0), at `line`.
template <class Names>
[[gnu::cold]] void add_typed_traceback(const char* operation, int line) {
    add_traceback(Site{{Names::qualname.c_str(), Names::typed_prefix.c_str(), operation}, line, source_file});
}
#define VORNIK_TYPED_TRACEBACK(Names, operation) ::vornik::add_typed_traceback<Names>((operation), __LINE__)

// Calls an exception class with one argument and raises the result.
void raise_with(PyObject* exception_class, PyObject* argument);

// The text of an argument as dispatch messages show it: an exact str as is,
// an exact int or float by repr, anything else by format(obj, "").
PyObject* argument_text(PyObject* obj);

// Raises the cached TypeError with `prefix` followed by the text of `arg`.
[[gnu::cold]] void raise_dispatch(const Message& prefix, PyObject* arg);

// "Argument '%.200s' has incorrect type (expected %.200s, got %.200s)".
[[gnu::cold]] void raise_argument_type(const char* name, PyTypeObject* expected, PyObject* given);

// Typed-argument test: exactly `expected` passes; refusals add no entry.
inline bool check_argument_type(PyObject* obj, PyTypeObject* expected, const char* name) {
    if (Py_IS_TYPE(obj, expected)) return true;
    raise_argument_type(name, expected, obj);
    return false;
}

// Tuple test ("Expected %s, got %.200s"); None passes when allowed.
bool check_tuple(PyObject* obj, bool none_allowed);

// Refusals of `del obj.prop` and `del obj[key]`.
int refuse_property_deletion();
int refuse_item_deletion(PyTypeObject* type);

// Global lookup: the module namespace, then builtins; NameError otherwise.
PyObject* global_lookup(PyObject* name);

// `from module import name` with the module namespace as globals.
PyObject* import_name(PyObject* module, PyObject* name);

}  // namespace vornik
