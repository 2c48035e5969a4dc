// Argument count and keyword checks, in the module's own messages.
//
// Three shapes of callable: every parameter positional-only, no parameters
// at all, and some parameters that may also be given by keyword.
#pragma once

#include <Python.h>

namespace vornik {

class Name;

// A method of the fast-call shape with keywords, and the flags and the cast
// with which a method table entry holds it.
using FastMethod = PyObject* (*)(PyObject* self, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames);
inline constexpr int fast_keywords = METH_FASTCALL | METH_KEYWORDS;
inline PyCFunction fast_method(FastMethod f) {
    return reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(f));
}

// "%.200s() takes %.8s %zd positional argument%.1s (%zd given)"
void raise_count(const char* fname, bool exact, Py_ssize_t min, Py_ssize_t max, Py_ssize_t given);

// Shape 1: every parameter positional-only.  A keyword fails first (from a
// keyword dict or a fastcall kwnames tuple, either may be null), then a count
// outside min..max.
bool check_positional_only(const char* fname, PyObject* kwargs_dict, Py_ssize_t nargs, Py_ssize_t min,
                           Py_ssize_t max);
bool check_positional_only_fast(const char* fname, PyObject* kwnames, Py_ssize_t nargs, Py_ssize_t min,
                                Py_ssize_t max);

// Shape 2: no parameters.  A positional argument fails first, then a keyword.
bool check_no_arguments(const char* fname, Py_ssize_t nargs, PyObject* kwnames);

// Shape 3: `posonly` leading positional-only parameters, then parameters that
// may also come by keyword (named by `names`, one per parameter after the
// positional-only ones); the first `required` parameters have no default.
struct Signature {
    const char* fname;
    int posonly;
    int required;
    int total;
    const Name* const* names;  // total - posonly entries
};

// The keywords, or a count outside the signature's range.
bool parse_arguments_slow(const Signature& sig, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                          PyObject** values);

// Fills `values[0..total)` with borrowed references (null where a default
// applies); false with an exception set on failure.
inline bool parse_arguments(const Signature& sig, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                            PyObject** values) {
    if (kwnames || nargs < sig.required || nargs > sig.total)
        return parse_arguments_slow(sig, args, nargs, kwnames, values);
    for (Py_ssize_t i = 0; i < sig.total; ++i) values[i] = i < nargs ? args[i] : nullptr;
    return true;
}

}  // namespace vornik
