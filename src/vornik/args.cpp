/*
 * Checks the argument counts and keywords of the module's C-level callables and raises TypeErrors
 * worded like the interpreter's own. The positional-only checks reject any keyword before they
 * test the count. check_no_arguments tests the count first. parse_arguments_slow maps a fastcall
 * vector onto a Signature, filling slots by position and then by keyword in parameter order. Every
 * check returns false with an exception set, and raise_count builds the shared count message.
 */
#include "args.hpp"

#include "constants.hpp"

namespace vornik {

// The message reports the bound the call broke: min when too few were given, otherwise max. For
// example, min 1, max 3 and given 5 gives "takes at most 3 positional arguments (5 given)".
void raise_count(const char* fname, bool exact, Py_ssize_t min, Py_ssize_t max, Py_ssize_t given) {
    const char* word;
    Py_ssize_t expected;
    if (given < min) {
        expected = min;
        word = "at least";
    } else {
        expected = max;
        word = "at most";
    }
    if (exact) word = "exactly";
    PyErr_Format(PyExc_TypeError, "%.200s() takes %.8s %zd positional argument%.1s (%zd given)", fname, word,
                 expected, expected == 1 ? "" : "s", given);
}

namespace {
void raise_unexpected(const char* fname, PyObject* key) {
    PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%U'", fname, key);
}

void raise_not_strings(const char* fname) {
    PyErr_Format(PyExc_TypeError, "%.200s() keywords must be strings", fname);
}

bool check_range(const char* fname, Py_ssize_t nargs, Py_ssize_t min, Py_ssize_t max) {
    if (nargs >= min && nargs <= max) return true;
    // A range of one value (min == max) makes the message say "exactly".
    raise_count(fname, min == max, min, max, nargs);
    return false;
}

bool same_name(PyObject* key, PyObject* name) {
    // Identity settles interned names cheaply; otherwise only a str key is compared by value, and
    // a non-str key never matches.
    if (key == name) return true;
    return PyUnicode_Check(key) && PyUnicode_Compare(key, name) == 0;
}
}  // namespace

bool check_positional_only(const char* fname, PyObject* kwargs_dict, Py_ssize_t nargs, Py_ssize_t min,
                           Py_ssize_t max) {
    if (kwargs_dict && PyDict_GET_SIZE(kwargs_dict) != 0) {
        Py_ssize_t pos = 0;
        PyObject *key, *value;
        // Only the first key in dict order is reported; a non-str key gets the generic message
        // instead of being named.
        PyDict_Next(kwargs_dict, &pos, &key, &value);
        if (PyUnicode_Check(key)) {
            raise_unexpected(fname, key);
        } else {
            raise_not_strings(fname);
        }
        return false;
    }
    return check_range(fname, nargs, min, max);
}

bool check_positional_only_fast(const char* fname, PyObject* kwnames, Py_ssize_t nargs, Py_ssize_t min,
                                Py_ssize_t max) {
    if (kwnames && PyTuple_GET_SIZE(kwnames) != 0) {
        raise_unexpected(fname, PyTuple_GET_ITEM(kwnames, 0));
        return false;
    }
    return check_range(fname, nargs, min, max);
}

bool check_no_arguments(const char* fname, Py_ssize_t nargs, PyObject* kwnames) {
    // A stray positional argument is reported before any keyword.
    if (nargs != 0) {
        raise_count(fname, true, 0, 0, nargs);
        return false;
    }
    if (kwnames && PyTuple_GET_SIZE(kwnames) != 0) {
        raise_unexpected(fname, PyTuple_GET_ITEM(kwnames, 0));
        return false;
    }
    return true;
}

bool parse_arguments_slow(const Signature& sig, PyObject* const* args, Py_ssize_t nargs, PyObject* kwnames,
                          PyObject** values) {
    const bool exact = sig.required == sig.total;
    // Too many positionals, or fewer than the positional-only ones, cannot be made up by keywords,
    // so these fail before any keyword is read.
    if (nargs > sig.total || nargs < sig.posonly) {
        raise_count(sig.fname, exact, sig.required, sig.total, nargs);
        return false;
    }
    // Every slot starts filled or null, so the keyword pass can test a slot for null.
    for (Py_ssize_t i = 0; i < sig.total; ++i) values[i] = i < nargs ? args[i] : nullptr;
    const Py_ssize_t nkw = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
    if (nkw == 0) {
        if (nargs < sig.required) {
            raise_count(sig.fname, exact, sig.required, sig.total, nargs);
            return false;
        }
        return true;
    }
    // In the fastcall convention the keyword values follow the positional ones in args, in kwnames
    // order.
    PyObject* const* kwvalues = args + nargs;
    // Parameters not filled by position, in parameter order, from the keywords.
    Py_ssize_t used = 0;
    for (Py_ssize_t i = nargs; i < sig.total; ++i) {
        // names covers only parameters after the positional-only ones; nargs >= posonly from the
        // check above keeps this index non-negative.
        PyObject* name = sig.names[i - sig.posonly]->get();
        for (Py_ssize_t j = 0; j < nkw; ++j) {
            if (same_name(PyTuple_GET_ITEM(kwnames, j), name)) {
                values[i] = kwvalues[j];
                ++used;
                break;
            }
        }
        if (!values[i] && i < sig.required) {
            // The count reported is i, the number of leading parameters supplied. For example,
            // required 2 with parameter 1 missing reports "1 given".
            raise_count(sig.fname, exact, sig.required, sig.total, i);
            return false;
        }
    }
    // Each parameter takes at most one keyword, so used == nkw means every keyword filled a
    // parameter.
    if (used == nkw) return true;
    // A keyword left over: the first in call order that matched nothing.
    for (Py_ssize_t j = 0; j < nkw; ++j) {
        PyObject* key = PyTuple_GET_ITEM(kwnames, j);
        bool taken = false, by_position = false;
        for (Py_ssize_t i = sig.posonly; i < sig.total; ++i) {
            if (!same_name(key, sig.names[i - sig.posonly]->get())) continue;
            // A name matching a parameter already filled by position means two values for it.
            if (i < nargs) {
                by_position = true;
            } else {
                taken = true;
            }
            break;
        }
        if (taken) continue;
        if (by_position) {
            PyErr_Format(PyExc_TypeError, "%s() got multiple values for keyword argument '%U'", sig.fname, key);
        } else {
            raise_unexpected(sig.fname, key);
        }
        return false;
    }
    return true;
}

}  // namespace vornik
